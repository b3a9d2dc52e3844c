# SPDX-License-Identifier: MIT
# What `cmake --install` puts in place, under any prefix (and DESTDIR): the
# programs, their manual pages, the desktop entry with its icons and the
# software centres' metadata, the sample scenes, and the documentation with
# the licence. The .deb (cmake/Package.cmake) holds the same.
include(GNUInstallDirs)
include(cmake/ReleaseNotes.cmake)

# Who answers for the package and signs its changelog.
set(TRICKLEWORKS_CONTACT "The Trickleworks Team <team@trickleworks.invalid>")

# The one id of the menu entry and the software centres' entry.
set(TRICKLEWORKS_APP_ID invalid.trickleworks.trickleworks)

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
set(trickleworks_icon_sizes 16 32 48 64 128 256)

# Every folder the rules below install into. The first rule makes those that
# are missing, with their missing parents, as 0755 whatever the umask, so
# that every user can run and read what is installed (install() gives the
# files 0644 and the programs 0755 itself, but makes folders through the
# umask); folders that were there are left as they are.
set(trickleworks_install_folders ${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_MANDIR}/man6
    ${CMAKE_INSTALL_DATADIR}/applications ${CMAKE_INSTALL_DATADIR}/metainfo ${TRICKLEWORKS_DOC_DIR}
    ${TRICKLEWORKS_DOC_DIR}/docs)
if(TARGET trickleworks-scene)
  list(APPEND trickleworks_install_folders ${CMAKE_INSTALL_MANDIR}/man1)
endif()
foreach(size IN LISTS trickleworks_icon_sizes)
  list(APPEND trickleworks_install_folders ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
if(DEFINED TRICKLEWORKS_SCENE_FILES)
  list(APPEND trickleworks_install_folders ${CMAKE_INSTALL_DATADIR}/trickleworks/scenes)
endif()
install(CODE "set(trickleworks_install_folders \"${trickleworks_install_folders}\")")
install(SCRIPT ${CMAKE_SOURCE_DIR}/cmake/InstallFolders.cmake)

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

# The menu entry, the software centres' entry, and the icon at the sizes
# desktops look for (committed PNGs: tools/make-icons.sh makes them from a run
# of the program).
install(FILES ${CMAKE_SOURCE_DIR}/desktop/${TRICKLEWORKS_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/desktop/${TRICKLEWORKS_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size IN LISTS trickleworks_icon_sizes)
  install(FILES ${CMAKE_SOURCE_DIR}/desktop/icons/trickleworks-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME trickleworks.png)
endforeach()

# The sample scenes, where the scenes' build lists them.
if(DEFINED TRICKLEWORKS_SCENE_FILES)
  install(FILES ${TRICKLEWORKS_SCENE_FILES} DESTINATION ${CMAKE_INSTALL_DATADIR}/trickleworks/scenes)
endif()

# NEWS.md made into Debian's changelog, and into the <releases> the metainfo
# must hold (a test compares them). Each is rewritten only when it changes.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/NEWS.md)
trickleworks_read_news(${CMAKE_SOURCE_DIR}/NEWS.md "${TRICKLEWORKS_CONTACT}" trickleworks_news)
foreach(made IN ITEMS changelog releases.xml)
  if(made STREQUAL changelog)
    set(content "${trickleworks_news_CHANGELOG}")
  else()
    set(content "${trickleworks_news_RELEASES}")
  endif()
  file(WRITE ${CMAKE_BINARY_DIR}/packaging/${made}.new "${content}")
  configure_file(${CMAKE_BINARY_DIR}/packaging/${made}.new ${CMAKE_BINARY_DIR}/packaging/${made}
                 COPYONLY)
endforeach()

# Documentation, with the licence, Debian's copyright file and the changelog.
trickleworks_compress(${CMAKE_BINARY_DIR}/packaging/changelog)
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/NEWS.md ${CMAKE_SOURCE_DIR}/LICENSE
              ${CMAKE_SOURCE_DIR}/docs/replay-format.md ${CMAKE_SOURCE_DIR}/packaging/copyright
              ${CMAKE_BINARY_DIR}/packaging/changelog.gz
        DESTINATION ${TRICKLEWORKS_DOC_DIR})
# The pages the README links to for players, where its links find them; the
# pages for developers stay with the source.
install(FILES ${CMAKE_SOURCE_DIR}/docs/browser.md ${CMAKE_SOURCE_DIR}/docs/recording.md
              ${CMAKE_SOURCE_DIR}/docs/replay-format.md ${CMAKE_SOURCE_DIR}/docs/readme.gif
        DESTINATION ${TRICKLEWORKS_DOC_DIR}/docs)

add_custom_target(trickleworks_compressed_docs ALL DEPENDS ${trickleworks_compressed})
