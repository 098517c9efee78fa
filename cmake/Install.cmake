# Installing the game the way a Linux desktop expects it:
#   <prefix>/bin/fernhollow                              the program
#   <prefix>/lib/kestrelix/kxmoviehost                   the movie window's program, run while movies play
#   <prefix>/share/fernhollow/assets, ruffle             its data, and the movie player's files when fetched
#   <prefix>/share/applications/<id>.desktop             the menu entry
#   <prefix>/share/metainfo/<id>.metainfo.xml            the software centres' description
#   <prefix>/share/icons/hicolor/<size>/apps/fernhollow  the icon, 48 to 256 px and scalable
#   <prefix>/share/doc/fernhollow                        the licence and the credits
# The program finds its data from its own place (../share/fernhollow beside its folder), so an
# installed game starts from any folder; KESTRELIX_RESOURCE_DIR still names another.
#
#   cmake --install build/release --prefix ~/.local
#   cd build/release && cpack -G DEB          a .deb whose dependencies are Debian's packages
include(GNUInstallDirs)

set(FH_APP_ID org.kestrelix.Fernhollow)
set(FH_DATA_DIR ${CMAKE_INSTALL_DATADIR}/fernhollow)

install(TARGETS fernhollow RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The movie window's program, which the game starts only while movies play.
if(TARGET kxmoviehost)
  install(TARGETS kxmoviehost RUNTIME DESTINATION lib/kestrelix)
endif()
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets DESTINATION ${FH_DATA_DIR})
# Copied into the build tree by kx_movie_player when scripts/fetch-movie-player.sh has fetched it.
install(DIRECTORY ${CMAKE_BINARY_DIR}/ruffle DESTINATION ${FH_DATA_DIR} OPTIONAL)
install(FILES ${CMAKE_SOURCE_DIR}/dist/${FH_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/dist/${FH_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/dist/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/CREDITS DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/fernhollow)

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME fernhollow)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Fernhollow developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "hidden-object game: find the listed objects in painted rooms")
set(CPACK_PACKAGE_DESCRIPTION "Fernhollow is a casual hidden-object game. Each room holds a list of
objects to find against the clock, with hints, penalties and bonuses, a story told
between the rooms, and three puzzles (Concentration, Mastermind, Simon). Several
players keep their own saved progress and share a high-score table.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Fernhollow developers <fernhollow@localhost>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The shared libraries the program links, named by the Debian packages that hold them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The GL driver is loaded at run time (through libglvnd), so it is not seen by shlibdeps.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1-mesa-dri | libgl1-nvidia-glvnd-glx")
include(CPack)
