# SPDX-License-Identifier: MIT
# The key table, docs/keys.txt, read once at configure time into
#   - a C++ header for the window's F1 help ("hosts/window/key_help_table.h"
#     under TRICKLEWORKS_GENERATED_DIR), and
#   - TRICKLEWORKS_KEYS_MAN, the KEYS section's body for trickleworks(6).
# The README's key tables are held to the same file by a test.

set(TRICKLEWORKS_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)

function(trickleworks_escape_c text out)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Roff text: backslashes printed as such, and no line taken for a request.
function(trickleworks_escape_roff text out)
  string(REPLACE "\\" "\\e" text "${text}")
  if(text MATCHES "^[.']")
    set(text "\\&${text}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(trickleworks_read_key_table source)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  file(READ ${source} whole)
  foreach(character IN ITEMS "\;" "[" "]")
    string(FIND "${whole}" "${character}" found)
    if(NOT found EQUAL -1)
      message(FATAL_ERROR "${source}: semicolons and brackets cannot be read as plain lines")
    endif()
  endforeach()
  file(STRINGS ${source} lines ENCODING UTF-8)
  set(rows "")
  set(man "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^#" OR line STREQUAL "")
      continue()
    endif()
    if(line MATCHES "^== (.+)$")
      trickleworks_escape_c("${CMAKE_MATCH_1}" title_c)
      trickleworks_escape_roff("${CMAKE_MATCH_1}" title_roff)
      string(APPEND rows "    {nullptr, \"${title_c}\"},\n")
      string(APPEND man ".SS \"${title_roff}\"\n")
    elseif(line MATCHES "^([^|]+) \\| (.+)$")
      set(key "${CMAKE_MATCH_1}")
      set(action "${CMAKE_MATCH_2}")
      trickleworks_escape_c("${key}" key_c)
      trickleworks_escape_c("${action}" action_c)
      string(APPEND rows "    {\"${key_c}\", \"${action_c}\"},\n")
      trickleworks_escape_roff("${key}" key_roff)
      string(REPLACE "-" "\\-" key_roff "${key_roff}")  # keys are typed: minus signs
      trickleworks_escape_roff("${action}" action_roff)
      string(APPEND man ".TP\n\\fB${key_roff}\\fR\n${action_roff}\n")
    else()
      message(FATAL_ERROR "${source}: neither \"== TITLE\" nor \"KEY | ACTION\": ${line}")
    endif()
  endforeach()
  string(STRIP "${man}" man)
  set(TRICKLEWORKS_KEYS_MAN "${man}" PARENT_SCOPE)
  file(CONFIGURE OUTPUT ${TRICKLEWORKS_GENERATED_DIR}/hosts/window/key_help_table.h
       CONTENT "// Made by CMake from docs/keys.txt: edit that file, not this one.
#pragma once

#include \"hosts/common/help_layout.h\"

namespace tw::hosts {

inline constexpr KeyHelpRow kKeyHelpRows[] = {
${rows}};

}  // namespace tw::hosts
" @ONLY)
endfunction()

trickleworks_read_key_table(${CMAKE_SOURCE_DIR}/docs/keys.txt)
