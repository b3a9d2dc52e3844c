#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What tools/add-licence-headers.sh and tools/check-licence-headers.sh share
# (sourced by both): which files are source files, the header each one takes,
# and where it goes. A source file is C++, CMake, shell, JavaScript or Python,
# by its name or, for a script without an extension, by its #! line. Its
# header is "SPDX-License-Identifier: MIT" in a line comment of its language,
# as its first line, or right after a #! line (and, in Python, after a coding
# line that follows it).

licence_identifier="SPDX-License-Identifier: MIT"

# The files to look at, NUL-separated, as paths relative to ROOT: what git
# would commit (tracked files, and new ones .gitignore does not name); outside
# a git checkout (an unpacked source release), every file but the build's.
# Sample inputs of the fuzz targets are data, not source.
licence_candidates() {
  local root=$1
  if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git -C "$root" ls-files -z --cached --others --exclude-standard
  else
    (cd "$root" && find . \( -path ./build -o -path ./.cache -o -name .git -o -name node_modules \) \
      -prune -o -type f -print0 | sed -z 's|^\./||')
  fi | grep -zv '^fuzz/corpus/' | sort -zu
}

# The comment that starts a line in FILE's language ("//" or "#"), or
# nothing when FILE is not a source file.
licence_comment() {
  local file=$1 first=""
  case "${file##*/}" in
    *.cpp | *.cc | *.cxx | *.h | *.hh | *.hpp | *.hxx | *.js | *.mjs | *.cjs) echo "//" ;;
    CMakeLists.txt | *.cmake | *.sh | *.bash | *.py) echo "#" ;;
    *.*) ;;
    *)
      IFS= read -r first <"$file" 2>/dev/null || true
      case "$first" in
        '#!'*node*) echo "//" ;;
        '#!'*python* | '#!'*sh | '#!'*sh' '* | '#!'*bash*) echo "#" ;;
      esac
      ;;
  esac
}

# How many lines at the top of FILE come before its header: a #! line, and
# in Python a coding line (which must be the first or second line) after it.
licence_preamble_lines() {
  local file=$1 first="" second="" lines=0
  { IFS= read -r first || true; IFS= read -r second || true; } <"$file"
  if [[ "$first" == '#!'* ]]; then
    lines=1
    [[ "$file" == *.py || "$first" == *python* ]] &&
      [[ "$second" =~ ^[[:space:]]*#.*coding[:=] ]] && lines=2
  elif [[ "$file" == *.py && "$first" =~ ^[[:space:]]*#.*coding[:=] ]]; then
    lines=1
  fi
  echo "$lines"
}

# The state of FILE's header: "ok" (where it belongs), "missing" (no
# SPDX line near the top), or a description of what is wrong, for a person
# to settle (an SPDX line elsewhere or for another licence).
licence_header_state() {
  local file=$1 comment preamble line number=0 wanted
  comment=$(licence_comment "$file")
  preamble=$(licence_preamble_lines "$file")
  wanted="$comment $licence_identifier"
  if [ "$(head -c 3 "$file" | od -An -tx1 | tr -d ' \n')" = efbbbf ]; then
    echo "starts with a byte-order mark"
    return
  fi
  while IFS= read -r line || [ -n "$line" ]; do
    number=$((number + 1))
    line=${line%$'\r'}
    # A comment line that starts with an SPDX tag (not one that mentions it).
    if [[ "$line" =~ ^[[:space:]]*(//|#|/\*|\*)[[:space:]]*SPDX-License-Identifier: ]]; then
      if [ "$line" = "$wanted" ] && [ "$number" -eq $((preamble + 1)) ]; then
        echo ok
      elif [ "$line" = "$wanted" ]; then
        echo "has its SPDX line at line $number, not at the top"
      else
        echo "has another SPDX line: $line"
      fi
      return
    fi
    [ "$number" -ge 10 ] && break
  done <"$file"
  echo missing
}
