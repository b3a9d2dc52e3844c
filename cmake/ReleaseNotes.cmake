# SPDX-License-Identifier: MIT
# NEWS.md, the one account of what each release brings, read into the forms
# the package and the software centres take: the Debian changelog and the
# AppStream <releases> block. NEWS.md holds, after its title and any text,
#
#   ## VERSION (YYYY-MM-DD)
#
#   - an item, which may go on
#     on lines indented by two spaces
#
# newest first; nothing but items under a release's heading.

# The day of the week, as a Debian changelog's date gives it (Sakamoto's rule).
function(trickleworks_weekday year month day out)
  set(offsets 0 3 2 5 0 3 5 1 4 6 2 4)
  math(EXPR index "${month} - 1")
  list(GET offsets ${index} offset)
  set(y ${year})
  if(month LESS 3)
    math(EXPR y "${y} - 1")
  endif()
  math(EXPR weekday "(${y} + ${y} / 4 - ${y} / 100 + ${y} / 400 + ${offset} + ${day}) % 7")
  set(names Sun Mon Tue Wed Thu Fri Sat)
  list(GET names ${weekday} name)
  set(${out} ${name} PARENT_SCOPE)
endfunction()

function(trickleworks_xml_text text out)
  string(REPLACE "&" "&amp;" text "${text}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE ">" "&gt;" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Reads NEWS_FILE; sets in the caller's scope PREFIX_VERSIONS (newest first),
# PREFIX_CHANGELOG (the Debian changelog, entries signed by MAINTAINER) and
# PREFIX_RELEASES (the metainfo's <releases> element).
function(trickleworks_read_news news_file maintainer prefix)
  file(READ ${news_file} news)
  # Lines as list elements: the characters a list would split on or group by
  # are stood in for, and put back in the output.
  string(ASCII 1 semicolon)
  string(ASCII 2 open_bracket)
  string(ASCII 3 close_bracket)
  string(ASCII 4 end_mark)
  string(REPLACE ";" "${semicolon}" news "${news}")
  string(REPLACE "[" "${open_bracket}" news "${news}")
  string(REPLACE "]" "${close_bracket}" news "${news}")
  string(REPLACE "\n" ";" lines "${news}")

  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  set(versions "")
  set(changelog "")
  set(releases "")
  set(version "")
  set(item "")  # the item being read, its lines joined by line feeds
  set(number 0)
  list(APPEND lines "## ${end_mark}")  # closes the last release
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(line MATCHES "^  +[^ ]" AND NOT item STREQUAL "")
      string(STRIP "${line}" line)
      string(APPEND item "\n${line}")
      continue()
    endif()
    # Anything else ends the item being read.
    if(NOT item STREQUAL "")
      string(REPLACE "\n" "\n    " entry_text "${item}")
      string(APPEND changelog "  * ${entry_text}\n")
      string(REPLACE "\n" " " xml_text "${item}")
      trickleworks_xml_text("${xml_text}" xml_text)
      string(APPEND releases "          <li>${xml_text}</li>\n")
      set(item "")
      math(EXPR items "${items} + 1")
    endif()
    if(line MATCHES "^- (.+)$")
      if(version STREQUAL "")
        message(FATAL_ERROR "${news_file}:${number}: an item before the first release's heading")
      endif()
      set(item "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^##( |$)")
      if(NOT version STREQUAL "")
        if(items EQUAL 0)
          message(FATAL_ERROR "${news_file}: release ${version} has no items")
        endif()
        string(APPEND changelog "\n -- ${maintainer}  ${changelog_date}\n")
        string(APPEND releases "        </ul>\n      </description>\n    </release>\n")
      endif()
      if(line STREQUAL "## ${end_mark}")
        break()
      endif()
      if(NOT line MATCHES "^## ([0-9]+\\.[0-9]+\\.[0-9]+) \\(([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])\\)$")
        message(FATAL_ERROR "${news_file}:${number}: a release's heading is "
                            "'## VERSION (YYYY-MM-DD)', not '${line}'")
      endif()
      set(version ${CMAKE_MATCH_1})
      set(year ${CMAKE_MATCH_2})
      set(month_digits ${CMAKE_MATCH_3})
      set(day_digits ${CMAKE_MATCH_4})
      # Without leading zeros, which math() would read as octal.
      string(REGEX REPLACE "^0" "" month "${month_digits}")
      string(REGEX REPLACE "^0" "" day "${day_digits}")
      if(month LESS 1 OR month GREATER 12 OR day LESS 1 OR day GREATER 31)
        message(FATAL_ERROR "${news_file}:${number}: no such date: ${line}")
      endif()
      if(version IN_LIST versions)
        message(FATAL_ERROR "${news_file}:${number}: release ${version} is there twice")
      endif()
      list(APPEND versions ${version})
      set(date "${year}-${month_digits}-${day_digits}")
      trickleworks_weekday(${year} ${month} ${day} weekday)
      math(EXPR month_index "${month} - 1")
      list(GET months ${month_index} month_name)
      set(changelog_date "${weekday}, ${day_digits} ${month_name} ${year} 12:00:00 +0000")
      if(NOT changelog STREQUAL "")
        string(APPEND changelog "\n")
      endif()
      string(APPEND changelog "trickleworks (${version}) unstable; urgency=medium\n\n")
      string(APPEND releases "    <release version=\"${version}\" date=\"${date}\">\n"
                             "      <description>\n        <ul>\n")
      set(items 0)
    elseif(NOT line STREQUAL "" AND NOT version STREQUAL "")
      message(FATAL_ERROR "${news_file}:${number}: under a release's heading only items "
                          "('- ' and lines indented by two spaces), not '${line}'")
    endif()
  endforeach()
  if(versions STREQUAL "")
    message(FATAL_ERROR "${news_file}: no release ('## VERSION (YYYY-MM-DD)')")
  endif()

  foreach(text IN ITEMS changelog releases)
    string(REPLACE "${semicolon}" ";" ${text} "${${text}}")
    string(REPLACE "${open_bracket}" "[" ${text} "${${text}}")
    string(REPLACE "${close_bracket}" "]" ${text} "${${text}}")
  endforeach()
  set(${prefix}_VERSIONS ${versions} PARENT_SCOPE)
  set(${prefix}_CHANGELOG "${changelog}" PARENT_SCOPE)
  set(${prefix}_RELEASES "  <releases>\n${releases}  </releases>\n" PARENT_SCOPE)
endfunction()
