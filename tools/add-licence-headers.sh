#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Puts the licence header ("SPDX-License-Identifier: MIT" in a line comment
# of the file's language) at the top of every source file that lacks one:
# as the first line, or right after a #! line. Running it again changes
# nothing. A file whose SPDX line is elsewhere or names another licence is
# left as it is and named; the status is then 1.
# Usage: tools/add-licence-headers.sh [ROOT]   (ROOT: the source tree, by default this one)
set -euo pipefail
root=$(cd "${1:-$(dirname "$0")/..}" && pwd)
source "$(dirname "$0")/licence-headers.sh"

added=0
left=0
while IFS= read -r -d '' file; do
  path="$root/$file"
  [ -f "$path" ] && [ ! -L "$path" ] || continue
  comment=$(licence_comment "$path")
  [ -n "$comment" ] || continue
  state=$(licence_header_state "$path")
  case "$state" in
    ok) continue ;;
    missing) ;;
    *)
      echo "left as it is: $file $state" >&2
      left=$((left + 1))
      continue
      ;;
  esac
  preamble=$(licence_preamble_lines "$path")
  # The file's own line end (CR LF or LF), and a line end after the
  # preamble when the file ends there without one.
  eol=$'\n'
  [[ "$(head -n 1 "$path" | tail -c 2 | od -An -c)" == *'\r'* ]] && eol=$'\r\n'
  new=$(mktemp "$path.XXXXXX")
  {
    if [ "$preamble" -gt 0 ]; then
      head -n "$preamble" "$path"
      [ "$(head -n "$preamble" "$path" | tail -c 1 | od -An -tx1 | tr -d ' ')" = 0a ] ||
        printf '%s' "$eol"
    fi
    printf '%s %s%s' "$comment" "$licence_identifier" "$eol"
    tail -n +"$((preamble + 1))" "$path"
  } >"$new"
  chmod --reference="$path" "$new"
  mv "$new" "$path"
  added=$((added + 1))
done < <(licence_candidates "$root")

if [ "$left" -gt 0 ]; then
  echo "licence headers: $added added, $left left for a person to settle"
  exit 1
fi
echo "licence headers: $added added"
