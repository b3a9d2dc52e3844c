# SPDX-License-Identifier: MIT
# Debian's hardening flags for everything the build compiles and links, taken
# from dpkg-buildflags as a Debian package build would take them (with every
# hardening feature on), so that the programs we package are built as every
# Debian package is: fortified libc calls, stack protector, stack clash
# protection, control-flow protection, PIE, read-only relocations bound now.
# The build type keeps deciding the optimisation and debug info.
option(TRICKLEWORKS_HARDENING "Build with Debian's hardening flags (dpkg-buildflags)" OFF)
if(NOT TRICKLEWORKS_HARDENING)
  return()
endif()
if(TRICKLEWORKS_SANITIZE OR TRICKLEWORKS_FUZZ OR EMSCRIPTEN)
  message(FATAL_ERROR "TRICKLEWORKS_HARDENING is for the programs we ship: not with sanitizers, "
                      "the fuzz targets or the web build")
endif()

find_program(TRICKLEWORKS_DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT TRICKLEWORKS_DPKG_BUILDFLAGS)
  message(FATAL_ERROR "TRICKLEWORKS_HARDENING needs dpkg-buildflags: install dpkg-dev "
                      "(tools/install-deps.sh run does), or configure with "
                      "-DTRICKLEWORKS_HARDENING=OFF")
endif()

# The file-path mappings are reproducibility options, not hardening: without
# them the debug info keeps the real source paths a debugger looks for.
set(trickleworks_buildflags_env "DEB_BUILD_MAINT_OPTIONS=hardening=+all reproducible=-fixfilepath,-fixdebugpath")
function(trickleworks_buildflags variable out)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env ${trickleworks_buildflags_env}
            ${TRICKLEWORKS_DPKG_BUILDFLAGS} --get ${variable}
    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "dpkg-buildflags --get ${variable} failed (status ${status})")
  endif()
  separate_arguments(flags UNIX_COMMAND "${flags}")
  # Optimisation and debug info are the build type's.
  list(FILTER flags EXCLUDE REGEX "^-(O[0-9sgz]?|g[0-9]?)$")
  set(${out} ${flags} PARENT_SCOPE)
endfunction()

trickleworks_buildflags(CPPFLAGS trickleworks_cppflags)
trickleworks_buildflags(CXXFLAGS trickleworks_cxxflags)
trickleworks_buildflags(LDFLAGS trickleworks_ldflags)

# Debian's compiler makes PIE by default and dpkg-buildflags then names no
# flag for it; asking CMake for it keeps it so with any compiler.
include(CheckPIESupported)
check_pie_supported(LANGUAGES CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

# Older dpkg-buildflags (Debian 12) know no stack clash or control-flow
# protection; where the compiler has them, they are added (a newer
# dpkg-buildflags names them itself, and the repetition is harmless).
include(CheckCXXCompilerFlag)
foreach(flag IN ITEMS -fstack-clash-protection -fcf-protection)
  string(MAKE_C_IDENTIFIER "TRICKLEWORKS_HAS${flag}" has_flag)
  check_cxx_compiler_flag(${flag} ${has_flag})
  if(${has_flag} AND NOT flag IN_LIST trickleworks_cxxflags)
    list(APPEND trickleworks_cxxflags ${flag})
  endif()
endforeach()

if(CMAKE_BUILD_TYPE MATCHES "^(Debug|)$")
  message(WARNING "TRICKLEWORKS_HARDENING in an unoptimised build: _FORTIFY_SOURCE "
                  "protects nothing without optimisation")
endif()

add_compile_options(${trickleworks_cppflags} ${trickleworks_cxxflags})
add_link_options(${trickleworks_ldflags})
list(JOIN trickleworks_cppflags " " shown_cppflags)
list(JOIN trickleworks_cxxflags " " shown_cxxflags)
list(JOIN trickleworks_ldflags " " shown_ldflags)
message(STATUS "Hardening: ${shown_cppflags} ${shown_cxxflags}, linking with ${shown_ldflags}")
