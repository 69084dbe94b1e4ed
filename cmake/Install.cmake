# What `cmake --install` puts beside the program and the assets (those two are
# installed in app/CMakeLists.txt), and the Debian package (`make package`).
#
#   bin/plix
#   share/plix/assets/                         the levels and config
#   share/applications/plix.desktop            the launcher entry
#   share/metainfo/games.plix.blocks.metainfo.xml
#   share/icons/hicolor/<N>x<N>/apps/plix.png  and scalable/apps/plix.svg
#   share/man/man6/plix.6.gz
#   share/doc/plix/copyright, changelog.gz

set(PLIX_ICON_SIZES 16 24 32 48 64 128 192 256 512)
set(PLIX_APPSTREAM_ID games.plix.blocks)
set(PLIX_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)
set(PLIX_PACKAGE_MAINTAINER "The Plix developers <developers@plix.games>"
    CACHE STRING "Maintainer field of the Debian package")

install(FILES ${PLIX_PACKAGING_DIR}/plix.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PLIX_PACKAGING_DIR}/${PLIX_APPSTREAM_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

foreach(size ${PLIX_ICON_SIZES})
  install(FILES ${CMAKE_SOURCE_DIR}/assets/icons/png/plix-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME plix.png)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/assets/icons/plix.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The manual page and the changelog are installed gzipped, without a time
# stamp in the header, so that the package comes out the same every time.
find_program(PLIX_GZIP gzip REQUIRED)
function(plix_gzip_at_configure source target)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  execute_process(COMMAND ${PLIX_GZIP} -9nc ${source} OUTPUT_FILE ${target} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip ${source} failed")
  endif()
endfunction()
set(PLIX_GZ_DIR ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${PLIX_GZ_DIR})
plix_gzip_at_configure(${PLIX_PACKAGING_DIR}/plix.6 ${PLIX_GZ_DIR}/plix.6.gz)
plix_gzip_at_configure(${PLIX_PACKAGING_DIR}/changelog ${PLIX_GZ_DIR}/changelog.gz)
install(FILES ${PLIX_GZ_DIR}/plix.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${PLIX_PACKAGING_DIR}/copyright ${PLIX_GZ_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The Debian package (Debian 12 names and the minimum versions dpkg-shlibdeps
# gives for what the program links (FreeType comes with fontconfig's link line;
# without --as-needed, as in the sanitizer build, it is linked); tests/install checks the list against
# dpkg-shlibdeps). The fonts are found through fontconfig at run time.
# dpkg-shlibdeps is not run by CPack here: it looks at every one of the 1650
# level files and takes half a minute.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME plix)
set(CPACK_PACKAGE_VENDOR "The Plix developers")
set(CPACK_PACKAGE_CONTACT "${PLIX_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${PLIX_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libc6 (>= 2.34), libgcc-s1 (>= 3.0), libstdc++6 (>= 11), libsdl2-2.0-0 (>= 2.0.18), libsdl2-ttf-2.0-0 (>= 2.20.0), libsdl2-mixer-2.0-0 (>= 2.6.0), libsdl2-image-2.0-0 (>= 2.0.5), libsqlite3-0 (>= 3.20.0), libfontconfig1 (>= 2.12.6), libfreetype6 (>= 2.2.1), fontconfig, fonts-noto-core, fonts-noto-cjk")
# Debian's games live in /usr/games: cmake/DebianGamesLayout.cmake moves the program there.
set(CPACK_PLIX_BINDIR ${CMAKE_INSTALL_BINDIR})
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/DebianGamesLayout.cmake)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "block puzzle: cover the whole board with coloured pieces
Plix is a single-player block puzzle. Each level is a square board and a
tray of coloured pieces; drag the pieces onto the board until every cell is
covered. 1650 levels on eleven board sizes, from 5 x 5 up to 15 x 15, each
with exactly one solution; levels open one by one, half-done levels are
kept, and hints, undo and reset help when you are stuck. The interface
speaks 19 languages.")
include(CPack)
