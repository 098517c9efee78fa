# cmake -DFROM=dir -DTO=dir -P CopyMoviePlayer.cmake
# Copies the movie player's run-time files when they have been fetched; says so otherwise.
file(GLOB files "${FROM}/ruffle.js" "${FROM}/core.ruffle.*.js" "${FROM}/*.wasm" "${FROM}/LICENSE*")
if(NOT files)
  message(STATUS "movie player not fetched (bash scripts/fetch-movie-player.sh): movies will be skipped")
  return()
endif()
file(MAKE_DIRECTORY "${TO}")
foreach(f ${files})
  get_filename_component(name "${f}" NAME)
  if(NOT EXISTS "${TO}/${name}" OR "${f}" IS_NEWER_THAN "${TO}/${name}")
    file(COPY "${f}" DESTINATION "${TO}")
  endif()
endforeach()
