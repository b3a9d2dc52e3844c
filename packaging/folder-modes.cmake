# SPDX-License-Identifier: MIT
# Run by cpack once the package's files are staged (after the programs have
# moved to /usr/games): every folder of the package is 0755 whatever the
# umask cpack ran under; cpack makes some of them itself, through the umask.
# All of the staging folder is the package's, so all of it is set.
file(GLOB_RECURSE folders LIST_DIRECTORIES true "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
list(APPEND folders "${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
foreach(folder IN LISTS folders)
  if(IS_DIRECTORY "${folder}" AND NOT IS_SYMLINK "${folder}")
    file(CHMOD "${folder}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
                                       GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  endif()
endforeach()
