#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Files dropped on the window by the XDND protocol, as a file manager drops
# them: what is no picture is refused in the title and on standard error and
# the run goes on; a PNG ends the run and starts the next on the scene
# imported from it (its report in the title and on the terminal, the
# particle count kept); a .raw starts the next run on itself. Each run is
# recorded in a script of its own, which replays to the picture the window
# showed.
# Usage: drop_test.sh TRICKLEWORKS TRICKLEWORKS_REPLAY XDND_DROP PICTURE.png SCENE.raw
# Exits 77 (skipped) when Xvfb, xdotool or ImageMagick is missing.
set -uo pipefail
program=$(realpath "$1")
replay=$(realpath "$2")
drop=$(realpath "$3")
picture=$(realpath "$4")
scene=$(realpath "$5")
source "$(dirname "$0")/x_session.sh"
command -v convert >/dev/null && command -v compare >/dev/null ||
  { echo "SKIP: ImageMagick is not installed"; exit 77; }
cd "$scratch"
cp "$picture" "dropped picture.png"  # a blank in the name, escaped in the URI
echo "not a picture" >notes.txt
title_has() { xdo getwindowname "$window" | grep -qF -- "$1"; }
out_has() { grep -qF -- "$1" out; }
# The window of the next run may get the same id as the last: a run is told
# by its banner, printed once the window before it has closed.
runs_begun() { [ "$(grep -c 'Trickleworks  v' out)" -ge "$1" ]; }

echo 501 | XDG_DATA_HOME="$scratch/data" TRICKLEWORKS_RECORD="$scratch/run.txt" \
  timeout 120 "$program" >out 2>err &
program_pid=$!
find_window '^Trickleworks'

# --- No picture: said, and the run goes on.
"$drop" "$window" "$scratch/notes.txt" || fail "the window took no drop"
wait_for 30 title_has "not opened:" || fail "the refusal is not in the title: $(xdo getwindowname "$window")"
grep -q "the dropped file cannot be opened: .*notes.txt" err || fail "the refusal is not on standard error"
xdo key p
wait_for 30 title_has "paused" || fail "the run did not go on after the refusal"

# --- A PNG: imported, and the next run starts on it with the count kept.
"$drop" "$window" "$scratch/dropped picture.png" || fail "the window took no PNG"
wait_for 30 runs_begun 2 || fail "the run did not end for the PNG"
find_window '^Trickleworks'
wait_for 30 title_has "imported: " || fail "no report in the title: $(xdo getwindowname "$window")"
title_has "501 particles" || fail "the count was not kept: $(xdo getwindowname "$window")"
imported="$scratch/data/trickleworks/imported/dropped picture.raw"
[ -s "$imported" ] || fail "no scene in $imported: $(ls -R data)"
out_has "dropped picture.png, dropped on the window, imported as $imported:" ||
  fail "the terminal was not told of the import"
out_has "Background file: $imported" || fail "the second run did not start on the scene"
# Paused, the picture stays as it is: F12 keeps it to hold against the replay.
xdo key p
wait_for 30 title_has "paused" || fail "p did not pause the second run"
xdo key F12
wait_for 30 title_has "screenshot saved as" || fail "F12 saved nothing: $(xdo getwindowname "$window")"

# --- A .raw: the next run starts on it as it is.
"$drop" "$window" "$scene" || fail "the window took no .raw"
wait_for 30 runs_begun 3 || fail "the run did not end for the .raw"
find_window '^Trickleworks'
wait_for 30 title_has "opened $scene" || fail "the title does not name the scene: $(xdo getwindowname "$window")"
out_has "Background file: $scene" || fail "the third run did not start on $scene"
xdo key Escape
wait "$program_pid"
status=$?
program_pid=""
[ "$status" -eq 0 ] || fail "status $status"
[ "$(grep -c 'Trickleworks  v' out)" -eq 3 ] || fail "not three runs: $(grep -c 'Trickleworks  v' out)"

# --- One recording a run, each replaying as the window ran.
for script in run.txt run-2.txt run-3.txt; do
  [ -s "$script" ] || fail "no recording $script: $(ls)"
  timeout 60 "$replay" "$script" >"$script.out" 2>"$script.err" ||
    fail "$script does not replay: $(cat "$script.err")"
done
grep -q "^# the run ended for a file dropped on the window; the next run is recorded in $scratch/run-2.txt$" run.txt ||
  fail "run.txt does not say what ended it: $(tail -n 3 run.txt)"
grep -qx "arg dropped picture.raw" run-2.txt || fail "run-2.txt names no scene: $(grep '^arg' run-2.txt)"
grep -qx "type 501" run-2.txt || fail "run-2.txt does not type the count: $(grep '^type' run-2.txt)"
grep -qx "arg $(basename "$scene")" run-3.txt || fail "run-3.txt names no scene"
# The paused picture of the second run, from its replay at its last boundary.
last=$(grep -o '^at [0-9]*' run-2.txt | tail -n1 | cut -d' ' -f2)
{ cat run-2.txt; echo "at $last png replayed.png"; } >shot.txt
timeout 60 "$replay" shot.txt >/dev/null 2>shot.err || fail "no replayed picture: $(cat shot.err)"
shot=$(ls trickleworks-*.png | head -n1)
convert "$shot" -sample 320x200! shown.png
differing=$(compare -metric AE shown.png replayed.png null: 2>&1)
# The tracer's glowing colour changes every frame, paused or not.
[ "${differing%%.*}" -le 4 ] 2>/dev/null ||
  fail "the second run's replay differs from the window in $differing pixels"
echo "a text file refused, a PNG imported and a .raw opened by XDND drops; three runs, each" \
  "recording replays (the second to the window's picture, $differing pixels apart)"
