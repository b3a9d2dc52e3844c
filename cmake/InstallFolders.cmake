# SPDX-License-Identifier: MIT
# Run by `cmake --install` (and cpack) before anything is installed: makes
# each folder of trickleworks_install_folders (relative to the prefix under
# DESTDIR) that is missing, and its missing parents, with 0755, whatever the
# umask. Folders that are there already are not touched.
set(trickleworks_root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
foreach(folder IN LISTS trickleworks_install_folders)
  set(path "${trickleworks_root}/${folder}")
  set(missing "")
  while(NOT path STREQUAL "" AND NOT EXISTS "${path}")
    list(PREPEND missing "${path}")
    get_filename_component(parent "${path}" DIRECTORY)
    if(parent STREQUAL path)
      break()
    endif()
    set(path "${parent}")
  endwhile()
  foreach(made IN LISTS missing)
    file(MAKE_DIRECTORY "${made}")
    file(CHMOD "${made}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
                                     GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  endforeach()
endforeach()
