# SPDX-License-Identifier: MIT
# `cpack -G DEB` in the build folder: a Debian package of what
# cmake/Install.cmake installs, under /usr with the programs in /usr/games,
# its Depends worked out from the programs' libraries (dpkg-shlibdeps).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME trickleworks)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Trickleworks Team")
set(CPACK_PACKAGE_CONTACT "${TRICKLEWORKS_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "falling-particle toy: water-like particles settle in a picture")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-dejavu-core)  # the window's F1 help
# CPack makes the Description of the summary and this text, each line
# indented and an empty one written as " .".
set(CPACK_PACKAGE_DESCRIPTION
    "Trickleworks is a faithful port of a DOS-era toy: up to 10001 one-pixel
particles of a water-like substance pour into a 320 x 200 picture of 256
colours, pile up on whatever is drawn there, run down slopes and settle,
and turn into gas, boil, drift or burn at a key press. Walls are drawn
with the mouse or the cursor keys.

There is no random number generator anywhere: every run is the same to
the last pixel. The package also holds trickleworks-replay, which replays
a recorded run exactly, headless or in a window, and writes pictures and
state dumps of it.")
# `cpack --config CPackSourceConfig.cmake` in the build folder: the source
# release, trickleworks-VERSION.tar.gz, the source tree without the build
# folders, caches and version control (what .gitignore names; a test holds
# the two together).
string(REGEX REPLACE "([][+.*()^$?|\\])" "\\\\\\1" trickleworks_source_pattern
                     "${CMAKE_SOURCE_DIR}")
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_PACKAGE_FILE_NAME trickleworks-${PROJECT_VERSION})
set(trickleworks_source_ignored
    "^${trickleworks_source_pattern}/build/" "^${trickleworks_source_pattern}/\\.cache/"
    "/\\.git$" "/\\.git/" "/node_modules/" "/__pycache__/" "\\.pyc$" "\\.swp$" "~$"
    "/compile_commands\\.json$"
    # What cpack leaves where it was run, the source folder included.
    "^${trickleworks_source_pattern}/_CPack_Packages/"
    "^${trickleworks_source_pattern}/trickleworks[-_][^/]*\\.(tar\\.gz|deb)$")
# CPack writes these into its configuration as they are, where they are read
# as CMake strings again: each backslash goes in twice.
string(REPLACE "\\" "\\\\" CPACK_SOURCE_IGNORE_FILES "${trickleworks_source_ignored}")

# The staging steps below are the .deb's; the source release is the tree.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_SOURCE_DIR}/packaging/generator-steps.cmake)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/packaging/games-folder.cmake
                            ${CMAKE_SOURCE_DIR}/packaging/folder-modes.cmake)

include(CPack)
