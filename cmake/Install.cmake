# Installing the game the way a Linux desktop expects it:
#   <prefix>/bin/fernhollow                              the program (games/fernhollow in the .deb)
#   <prefix>/lib/kestrelix/kxmoviehost                   the movie window's program, run while movies play
#   <prefix>/share/fernhollow/assets, ruffle             its data, and the movie player's files when fetched
#   <prefix>/share/applications/<id>.desktop             the menu entry
#   <prefix>/share/metainfo/<id>.metainfo.xml            the software centres' description
#   <prefix>/share/icons/hicolor/<size>/apps/fernhollow  the icon, 48 to 256 px and scalable
#   <prefix>/share/man/man6/fernhollow.6.gz              the manual page
#   <prefix>/share/doc/fernhollow                        the licences (copyright, licenses/), the credits
#                                                        and the changelog
# The program finds its data from its own place (../share/fernhollow beside its folder), so an
# installed game starts from any folder; KESTRELIX_RESOURCE_DIR still names another.
#
#   cmake --install build/release --prefix ~/.local
#   cd build/release && cpack -G DEB          a .deb whose dependencies are Debian's packages
include(GNUInstallDirs)

set(FH_APP_ID org.kestrelix.Fernhollow)
set(FH_DATA_DIR ${CMAKE_INSTALL_DATADIR}/fernhollow)

# A games package keeps its program in /usr/games; an install by hand, in ~/.local or
# /usr/local, puts it in bin/, which is on the player's PATH. The .deb takes only games/ (a
# component that a plain install leaves out), a plain install only bin/.
install(TARGETS fernhollow RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT program)
install(TARGETS fernhollow RUNTIME DESTINATION games COMPONENT games_program EXCLUDE_FROM_ALL)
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

# The machine-readable copyright file (with the licences' full texts), the changelog and the
# manual page, made at build time; the licence texts are installed as files of their own too.
find_program(FH_GZIP gzip REQUIRED)
set(FH_DIST ${CMAKE_BINARY_DIR}/dist)
file(GLOB FH_LICENSE_TEXTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/licenses/*.txt)
add_custom_command(OUTPUT ${FH_DIST}/copyright
  COMMAND ${CMAKE_COMMAND} -DIN=${CMAKE_SOURCE_DIR}/dist/copyright.in -DLICENSES=${CMAKE_SOURCE_DIR}/licenses
          -DOUT=${FH_DIST}/copyright -P ${CMAKE_SOURCE_DIR}/cmake/DebianCopyright.cmake
  DEPENDS ${CMAKE_SOURCE_DIR}/dist/copyright.in ${FH_LICENSE_TEXTS} ${CMAKE_SOURCE_DIR}/cmake/DebianCopyright.cmake
  COMMENT "Writing the copyright file")
# gzip -n: no name or time stamp, so the same sources make the same package.
foreach(doc changelog fernhollow.6)
  add_custom_command(OUTPUT ${FH_DIST}/${doc}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${FH_DIST}
    COMMAND ${FH_GZIP} -9n -c ${CMAKE_SOURCE_DIR}/dist/${doc} > ${FH_DIST}/${doc}.gz
    DEPENDS ${CMAKE_SOURCE_DIR}/dist/${doc}
    COMMENT "Compressing ${doc}")
endforeach()
add_custom_target(fh_dist_docs DEPENDS ${FH_DIST}/copyright ${FH_DIST}/changelog.gz ${FH_DIST}/fernhollow.6.gz)
# Built with the program, so a tree made for playing installs whole.
add_dependencies(fernhollow fh_dist_docs)
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/CREDITS ${FH_DIST}/copyright ${FH_DIST}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/fernhollow)
install(FILES ${FH_LICENSE_TEXTS} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/fernhollow/licenses)
install(FILES ${FH_DIST}/fernhollow.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# The Debian package: every component but the plain install's program.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME fernhollow)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Fernhollow developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "hidden-object game: find the listed objects in painted rooms")
set(CPACK_PACKAGE_DESCRIPTION "Fernhollow is a casual hidden-object game. Each room holds a list of
objects to find against the clock, with hints, penalties and bonuses, a
story told between the rooms, and three puzzles (Concentration,
Mastermind, Simon). Several players keep their own saved progress and
share a high-score table.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_COMPONENTS_ALL Unspecified games_program)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_DEBIAN_PACKAGE_NAME fernhollow)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Fernhollow developers <fernhollow@kestrelix.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The shared libraries the program links, named by the Debian packages that hold them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The GL driver is loaded at run time (through libglvnd), so it is not seen by shlibdeps.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1-mesa-dri | libgl1-nvidia-glvnd-glx")
include(CPack)
