#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Fails when a source file (C++, CMake, shell, JavaScript, Python) that git
# would commit lacks the licence header at its top, naming each such file;
# tools/add-licence-headers.sh adds what is missing.
# Usage: tools/check-licence-headers.sh [ROOT]   (ROOT: the source tree, by default this one)
set -euo pipefail
root=$(cd "${1:-$(dirname "$0")/..}" && pwd)
source "$(dirname "$0")/licence-headers.sh"

checked=0
bad=0
while IFS= read -r -d '' file; do
  path="$root/$file"
  [ -f "$path" ] && [ ! -L "$path" ] || continue
  [ -n "$(licence_comment "$path")" ] || continue
  checked=$((checked + 1))
  state=$(licence_header_state "$path")
  if [ "$state" != ok ]; then
    [ "$state" = missing ] && state="has no '$licence_identifier' line at its top"
    echo "$file $state"
    bad=$((bad + 1))
  fi
done < <(licence_candidates "$root")

if [ "$bad" -gt 0 ]; then
  echo "licence headers: $bad of $checked source files without theirs (tools/add-licence-headers.sh adds them)"
  exit 1
fi
echo "licence headers: all $checked source files have theirs"
