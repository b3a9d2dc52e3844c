#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The start command run from another folder: one line saying what it does,
# then nothing but the build's progress, then the program, started in that
# folder (a relative background name is found there), and every program the
# README names under build/default is built. It builds and starts the preset
# of the build folder this test belongs to, so it reuses that build; without
# a display the program stops at the graphics switch (status 252).
# Usage: start_test.sh BUILD_DIR   (a preset's folder, ROOT/build/PRESET)
set -uo pipefail
build=$(realpath "$1")
root=$(cd "$(dirname "$0")/../.." && pwd)
preset=$(basename "$build")
if [ "$build" != "$root/build/$preset" ] || ! grep -q "\"name\": \"$preset\"" "$root/CMakePresets.json"; then
  echo "SKIP: $build is not the folder of a preset"
  exit 77
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() {
  echo "FAIL: $*"
  for f in out err; do [ -s "$scratch/$f" ] && { echo "--- start.sh std$f:"; cat "$scratch/$f"; }; done
  exit 1
}

mkdir "$scratch/pictures"
head -c 1120 /dev/zero >"$scratch/pictures/picture.raw"  # the header and one row
cd "$scratch/pictures"
env -u DISPLAY -u WAYLAND_DISPLAY TRICKLEWORKS_PRESET="$preset" \
  timeout 240 bash "$root/tools/start.sh" picture.raw </dev/null >"$scratch/out" 2>"$scratch/err"
status=$?
[ "$status" -eq 252 ] || fail "status $status, expected 252 (no display)"
grep -qx "Background file: picture.raw" "$scratch/out" || fail "no background line"
if grep -q "I can find no file" "$scratch/out"; then fail "picture.raw was not found in the user's folder"; fi
grep -q "Amount of moleculae" "$scratch/out" || fail "no particle-count prompt"

# Its own line first, then only the build's progress until the banner.
[ "$(head -n1 "$scratch/out")" = "Building Trickleworks in $build, then starting it here ($scratch/pictures)" ] ||
  fail "first line: $(head -n1 "$scratch/out")"
other=$(sed -n '2,/^Trickleworks  v/p' "$scratch/out" | sed '$d' |
  grep -vE '^\[[0-9]+/[0-9]+\] |^ninja: (no work to do\.|Entering directory)' || true)
[ -z "$other" ] || fail "more than the build's progress before the program: $other"

# The README's programs under build/default are there (in this preset's folder).
named=$(grep -oE 'build/default/[a-z][a-z-]*' "$root/README.md" | sort -u | sed 's|build/default/||')
[ -n "$named" ] || fail "the README names no program under build/default"
for program in $named; do
  [ -x "$build/$program" ] || fail "the README names $program, which the start command did not build"
done
echo "start.sh: started in the user's folder; built $(echo $named)"
