#!/bin/sh
# SPDX-License-Identifier: MIT
# Instructions per particle-step and per frame for every phase of a run at 10001
# particles, counted by callgrind: each phase is the difference of two whole
# headless runs that differ only in where they end, so start-up, set-up and
# teardown cancel out. Exact and independent of the machine's load, unlike
# the nanoseconds of trickleworks-bench. Not part of the test command.
#
#   tools/instruction-counts.sh [BUILD_DIR] [JOBS]
#
# BUILD_DIR holds trickleworks-replay (default build/default, as packaged: the
# ci presets' build also runs the writers' marks check, which would be
# counted); JOBS runs that many
# callgrind runs at once (default 3). PHASES, if set, is an extended regular
# expression that picks phases by name.
set -eu

build=${1:-build/default}
jobs=${2:-3}
replay=$(cd "$build" && pwd)/trickleworks-replay
[ -x "$replay" ] || { echo "instruction-counts: no $replay (build it first)" >&2; exit 2; }
command -v valgrind >/dev/null || { echo "instruction-counts: valgrind is not installed" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# name|keys before the phase (lines of a script)|first frame|last frame.
# A phase covers the frames after its first frame up to its last; keys given
# at boundary F act in frame F, so a mode switched at boundary 2 holds from
# frame 3 on. The end marker never shares a boundary with a make code.
phases='pour||1|500
settled||500|8500
at_rest||3000|8500
smoothed|at 2 key 18;at 3 key 98|500|2500
smoothed_at_rest|at 2999 key 18;at 3000 key 98|3000|4000
gas|at 2 key 22;at 3 key a2|500|2500
gas_drift|at 2 key 22;at 3 key a2;at 3 key 20;at 4 key a0|500|1500
fire|at 2 key 21;at 3 key a1|500|2500
fire_without_gravity|at 2 key 21;at 3 key a1;at 3 key 22;at 4 key a2|500|2500
fire_without_gravity_late|at 2 key 21;at 3 key a1;at 3 key 22;at 4 key a2|2000|2500
boil|at 2999 key 30;at 3000 key b0|3000|4000
window_at_rest||3000|3500'
phases=$(echo "$phases" | grep -E "^(${PHASES:-.*})\|")

# One script per phase and end: the keys, then a harmless break code (s
# released) at the frame the run ends on.
echo "$phases" | while IFS='|' read -r name keys first last; do
  for end in "$first" "$last"; do
    {
      echo "type 10001"
      [ -n "$keys" ] && echo "$keys" | tr ';' '\n' | awk -v e="$end" '{ split($0, f, " "); if (f[2] <= e) print }'
      echo "at $end key 9f"
    } > "$work/$name.$end.txt"
  done
done


export work replay
ls "$work"/*.txt | xargs -P "$jobs" -n 1 sh -c '
  dir=$work/run.$(basename "$1" .txt)
  mkdir -p "$dir"
  case $(basename "$1") in
    window_*) window=--window ;;
    *) window= ;;
  esac
  cd "$dir" && SDL_VIDEODRIVER=dummy valgrind --tool=callgrind --callgrind-out-file=/dev/null \
      "$replay" $window "$1" >/dev/null 2>"$dir/log"
  sed -n "s/.*Collected : \([0-9]*\).*/\1/p" "$dir/log" > "$work/$(basename "$1" .txt).ir"
' count

printf '%-26s %-12s %-14s %s\n' phase frames per-step per-frame
echo "$phases" | while IFS='|' read -r name keys first last; do
  a=$(cat "$work/$name.$first.ir")
  b=$(cat "$work/$name.$last.ir")
  awk -v n="$name" -v a="$a" -v b="$b" -v f="$first" -v l="$last" 'BEGIN {
    printf "%-26s %-12s %-14.1f %.0f\n", n, (f + 1) "-" l, (b - a) / ((l - f) * 10001), (b - a) / (l - f) }'
done > "$work/table"
cat "$work/table"
# The window's own work per frame at rest: the window's frames less the same
# frames headless.
awk '$1 == "at_rest" { rest = $4 } $1 == "window_at_rest" { window = $4 }
  END { if (rest != "" && window != "") printf "%-26s %-12s %-14s %.0f\n", "window_present_path", "3001-3500", "-", window - rest }' "$work/table"
