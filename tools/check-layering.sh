#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Fails when a source file includes a header of a folder it may not use, SDL
# outside src/hosts, a host's file from another host (a host includes and
# compiles only its own folder and the shared ones, hosts/common and
# hosts/pictures), or anything above hosts/common from it. The allowed directions are the table between the
# "layering" markers in docs/architecture.md; this script only enforces them.
# Usage: tools/check-layering.sh [ROOT]   (ROOT defaults to the repository)
set -euo pipefail
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
doc="$root/docs/architecture.md"
[ -f "$doc" ] || { echo "layering: no $doc" >&2; exit 2; }

# Rows "| `folder` | `a`, `b` |" between the markers: folder -> allowed list.
declare -A allowed=()
while IFS='|' read -r _ folder uses _; do
  folder=$(tr -d ' `' <<<"$folder")
  [ -n "$folder" ] && [ "$folder" != folder ] && [[ "$folder" != -* ]] || continue
  allowed[$folder]=" $(tr -d '`,' <<<"$uses" | xargs) "
done < <(sed -n '/<!-- layering: begin -->/,/<!-- layering: end -->/p' "$doc" | grep '^|')
[ ${#allowed[@]} -gt 0 ] || { echo "layering: no table of allowed directions in $doc" >&2; exit 2; }

# The host folders every host may use; any other folder under src/hosts is a
# host of its own.
shared_host_folders=" common pictures "

failures=0
report() {
  echo "layering: $1" >&2
  failures=$((failures + 1))
}

# Every file's place first, then every include line of all of them from one
# grep (one process, not one a file).
files=()
while IFS= read -r -d '' file; do
  relative=${file#"$root/src/"}
  if [[ "$relative" != */* ]]; then
    report "$relative: a file at the top of src/ belongs in a folder of the table (a main in apps)"
    continue
  fi
  folder=${relative%%/*}
  if [ -z "${allowed[$folder]+set}" ]; then
    report "$relative: folder '$folder' is not in the table of docs/architecture.md"
    continue
  fi
  files+=("$file")
done < <(find "$root/src" -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z)

while IFS= read -r entry; do
  file=${entry%%:*}
  rest=${entry#*:}
  number=${rest%%:*}
  text=${rest#*:}
  relative=${file#"$root/src/"}
  folder=${relative%%/*}
  if [[ "$text" =~ \#include[[:space:]]*[\<\"]SDL ]] && [ "$folder" != hosts ]; then
    report "$relative:$number: SDL is included outside src/hosts"
  fi
  if [[ "$text" =~ \#include[[:space:]]*\"([a-z_]+)/ ]]; then
    target=${BASH_REMATCH[1]}
    [ -d "$root/src/$target" ] || continue  # not one of the system's folders
    [[ "${allowed[$folder]}" == *" $target "* ]] ||
      report "$relative:$number: $folder may not include $target (\"${text#*\"}"
  fi
  if [ "$folder" = hosts ] && [[ "$text" =~ \#include[[:space:]]*\"hosts/([a-z_]+)/ ]]; then
    used=${BASH_REMATCH[1]}
    own=${relative#hosts/}
    own=${own%%/*}
    [ "$used" = "$own" ] || [[ "$shared_host_folders" == *" $used "* ]] ||
      report "$relative:$number: the $own host may not include another host's files (hosts/$used)"
    # The shared layer is the bottom of src/hosts: the pictures and every
    # host build on it, so it includes only itself.
    [ "$own" != common ] || [ "$used" = common ] ||
      report "$relative:$number: hosts/common may not include hosts/$used (a back-arrow)"
  fi
done < <([ ${#files[@]} -eq 0 ] || grep -Hn '#include' "${files[@]}" || true)

# A host's library is built from its own folder's files and links the shared
# libraries: no CMakeLists.txt in a host's folder names a source file outside
# it.
outside_source='\.\./[^[:space:])]*\.(cpp|h)'
while IFS= read -r -d '' list; do
  relative=${list#"$root/src/"}
  while IFS= read -r line; do
    number=${line%%:*}
    text=${line#*:}
    [[ "${text%%#*}" =~ $outside_source ]] &&
      report "$relative:$number: a host compiles a file of another folder (${BASH_REMATCH[0]})"
  done < <(grep -n '\.\./' "$list" || true)
done < <(find "$root/src/hosts" -mindepth 2 -name CMakeLists.txt -print0 | sort -z)

if [ "$failures" -gt 0 ]; then
  echo "layering: $failures include(s) against the layering" >&2
  exit 1
fi
echo "layering: every include follows docs/architecture.md"
