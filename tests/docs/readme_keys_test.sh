#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The README's key tables hold exactly the rows of docs/keys.txt, in order
# (the manual page and the F1 help are made from that file), and a README
# that drifts from it is caught.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# "| KEY | ACTION |" for every key line of the table file.
rows_of_key_table() {
  grep -v -e '^#' -e '^== ' -e '^$' "$1" | sed 's/^/| /; s/$/ |/'
}
# The table rows between the README's key markers, without their headers.
rows_of_readme() {
  sed -n '/<!-- keys: begin/,/<!-- keys: end -->/p' "$1" |
    grep '^| ' | grep -v -x -e '| key | action |'
}
check() {
  rows_of_key_table "$root/docs/keys.txt" >"$scratch/expected"
  rows_of_readme "$1" >"$scratch/actual"
  [ -s "$scratch/expected" ] || { echo "no key rows in docs/keys.txt"; return 1; }
  diff -u "$scratch/expected" "$scratch/actual" >"$scratch/diff"
}

if ! check "$root/README.md"; then
  echo "FAIL: the README's key tables differ from docs/keys.txt (- keys.txt, + README):"
  cat "$scratch/diff"
  exit 1
fi

# A README with one action changed must not pass.
sed 's/^| Esc | end the run |$/| Esc | quit |/' "$root/README.md" >"$scratch/drifted.md"
if check "$scratch/drifted.md"; then
  echo "FAIL: a changed row in the README was not noticed"
  exit 1
fi
echo "README key tables: $(wc -l <"$scratch/expected") rows, as in docs/keys.txt"
