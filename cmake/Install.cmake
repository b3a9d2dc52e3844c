# What `cmake --install` puts in place, under any prefix (and DESTDIR): the
# programs, their manual pages, the desktop entry with its icons, the sample
# scenes, and the documentation. The .deb (cmake/Package.cmake) holds the same.
include(GNUInstallDirs)

find_program(TRICKLEWORKS_GZIP gzip REQUIRED)

# FILE.gz beside FILE, made at build time as Debian installs manual pages and
# changelogs: gzip -9n, no name or time stamp, so the same bytes every build.
set(trickleworks_compressed "")
function(trickleworks_compress file)
  add_custom_command(OUTPUT ${file}.gz
                     COMMAND ${TRICKLEWORKS_GZIP} -9nkf ${file}
                     DEPENDS ${file})
  set(trickleworks_compressed ${trickleworks_compressed} ${file}.gz PARENT_SCOPE)
endfunction()

set(TRICKLEWORKS_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/trickleworks)

install(TARGETS trickleworks trickleworks-replay RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET trickleworks-scene)
  install(TARGETS trickleworks-scene RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
# What the menu entry starts: the program, then a pause before its terminal
# closes.
install(PROGRAMS ${CMAKE_SOURCE_DIR}/desktop/trickleworks-from-menu
        DESTINATION ${CMAKE_INSTALL_BINDIR})

# Manual pages, with the version and the key table filled in: every page is
# filled (and so checked by the tests), but a page is installed only with its
# program.
foreach(page IN ITEMS trickleworks.6 trickleworks-replay.6 trickleworks-scene.1
                      trickleworks-from-menu.6)
  set(filled ${CMAKE_BINARY_DIR}/man/${page})
  configure_file(${CMAKE_SOURCE_DIR}/docs/man/${page}.in ${filled} @ONLY)
  string(REGEX REPLACE "\\.[0-9]$" "" program ${page})
  if(NOT TARGET ${program} AND NOT program STREQUAL "trickleworks-from-menu")
    continue()
  endif()
  trickleworks_compress(${filled})
  string(REGEX REPLACE ".*\\." "" section ${page})
  install(FILES ${filled}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endforeach()

# The menu entry, and its icon at the sizes desktops look for (committed
# PNGs: tools/make-icons.sh makes them from a run of the program).
install(FILES ${CMAKE_SOURCE_DIR}/desktop/trickleworks.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size IN ITEMS 16 32 48 64 128 256)
  install(FILES ${CMAKE_SOURCE_DIR}/desktop/icons/trickleworks-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME trickleworks.png)
endforeach()

# The sample scenes, where the scenes' build lists them.
if(DEFINED TRICKLEWORKS_SCENE_FILES)
  install(FILES ${TRICKLEWORKS_SCENE_FILES} DESTINATION ${CMAKE_INSTALL_DATADIR}/trickleworks/scenes)
endif()

# Documentation, with Debian's copyright file and changelog.
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.in ${CMAKE_BINARY_DIR}/packaging/changelog
               @ONLY)
trickleworks_compress(${CMAKE_BINARY_DIR}/packaging/changelog)
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/docs/replay-format.md
              ${CMAKE_SOURCE_DIR}/packaging/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz
        DESTINATION ${TRICKLEWORKS_DOC_DIR})

add_custom_target(trickleworks_compressed_docs ALL DEPENDS ${trickleworks_compressed})
