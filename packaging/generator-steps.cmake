# SPDX-License-Identifier: MIT
# Read by cpack once for each generator it runs: the staging scripts
# (CPACK_PRE_BUILD_SCRIPTS) move and set the modes of an installed tree, so
# they are for the Debian package alone; the source release is the source
# tree as it is.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  unset(CPACK_PRE_BUILD_SCRIPTS)
endif()
