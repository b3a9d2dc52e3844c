#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real program in a real X server: a run driven by real key presses and
# pointer moves, the F1 help shown and hidden, a screenshot while paused, the
# window's own F12 (screenshot) and F2 (save the scene), then Esc; the run's
# recording is replayed headless and must end on the same picture, the saved
# screenshot must show it and the saved scene must hold its walls. A second
# run without any font: F1 says so in the title.
# Usage: e2e_window_test.sh TRICKLEWORKS TRICKLEWORKS-REPLAY SAVED-SCENE-CHECK
# Exits 77 (skipped) when Xvfb, xdotool or ImageMagick is missing. With
# TRICKLEWORKS_E2E_KEEP=DIR the screenshots and the recording are kept there.
set -uo pipefail
program=$(realpath "$1")
replay=$(realpath "$2")
check_scene=$(realpath "$3")

for tool in import convert compare identify; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
source "$(dirname "$0")/x_session.sh"

cd "$scratch"

# --- A recording that cannot be made stops the program before it starts; a
# bad setting is reported and its default used.
TRICKLEWORKS_SPEED=fast TRICKLEWORKS_RECORD="$scratch/no/such/dir/run.txt" timeout 20 "$program" \
  </dev/null >refused.out 2>refused.err
status=$?
[ "$status" -eq 253 ] || fail "status $status for an unusable record path, expected 253"
[ ! -s refused.out ] || fail "the refused program wrote: $(cat refused.out)"
grep -q "cannot record into $scratch/no/such/dir/run.txt" refused.err ||
  fail "unclear refusal: $(cat refused.err)"
grep -q "TRICKLEWORKS_SPEED=fast is not" refused.err || fail "bad speed not reported: $(cat refused.err)"

# --- The run: 1001 particles typed at the prompt, recorded, in a folder of
# its own where F12 and F2 save their files.
mkdir "$scratch/here"
echo 1001 | (cd "$scratch/here" && TRICKLEWORKS_RECORD="$scratch/run.txt" exec timeout 120 "$program") \
  >out 2>err &
program_pid=$!

find_window '^Trickleworks'
title=$(xdo getwindowname "$window")
[[ "$title" == "Trickleworks - 1001 particles - liquid - 70 fps" ]] || fail "title: $title"
eval "$(xdo getwindowgeometry --shell "$window")"  # X Y WIDTH HEIGHT
[ "$WIDTH" -eq 960 ] && [ "$HEIGHT" -eq 720 ] || fail "window ${WIDTH}x${HEIGHT}, expected 960x720"
# The status line and the notices off, so that only the help is drawn over
# the picture (they have a test of their own).
xdo key F3

# Each step below is taken by the run before the next (frames_pass).
taken() { frames_pass "$scratch/run.txt" "${1:-1}"; }

press_for_title g "Trickleworks - 1001 particles - gas - 70 fps" "g did not switch to gas"
xdo key --delay 40 Up Up Up Left Left space
taken
# A wall drawn with the left button held, from (60, 150) to (260, 150).
xdo mousemove "$(screen_x 60)" "$(screen_y 150)"
taken
xdo mousedown 1
taken
for x in 80 110 140 170 200 230 260; do
  xdo mousemove "$(screen_x $x)" "$(screen_y 150)"
  taken
done
xdo mouseup 1
xdo mousemove "$(screen_x 160)" "$(screen_y 60)"
press_for_title KP_Add "Trickleworks - 1101 particles*" "keypad + did not add particles"

# --- F1: the key table over the picture (light text, where the picture has
# none); the system runs on underneath and gets the other keys, here the main
# row's = and -, which act as keypad + and -. F1 again hides it.
light_pixels() {
  timeout 20 import -window "$window" "$scratch/help.png" || fail "no screenshot of the help"
  convert "$scratch/help.png" -crop "${WIDTH}x$((HEIGHT - 40))+0+40" +repage -channel RGB \
    -threshold 78% -separate -evaluate-sequence min -format '%[fx:round(mean*w*h)]' info:
}
xdo key F1
taken 3
shown=$(light_pixels)
[ "$shown" -ge 2000 ] || fail "F1 showed no key table ($shown light pixels)"
press_for_title equal "Trickleworks - 1201 particles*" "= under the help did not add particles"
press_for_title minus "Trickleworks - 1101 particles*" "- did not remove particles"
xdo key F1
taken 3
hidden=$(light_pixels)
[ "$hidden" -le 50 ] || fail "F1 again left $hidden light pixels (shown: $shown)"
press_for_title p "* paused - 70 fps" "p did not pause"
xdo mousemove 5 5  # the pointer out of the picture
taken 3  # paused: the picture stands still but for the glow
timeout 20 import -window "$window" "$scratch/shot.png" || fail "no screenshot"

# --- The window's own keys, while paused: F12 saves the picture, F2 the
# scene; the title says where each went. The system never sees them (the
# replay below would differ).
paused_title=$(xdo getwindowname "$window")
saved_as() {  # KEY WHAT NAME-PATTERN: presses KEY, prints the name the title gives
  xdo key "$1"
  wait_for 5 sh -c "xdotool getwindowname $window | grep -qx '$paused_title - $2 saved as $3'" ||
    fail "$1: the title says: $(xdo getwindowname "$window")"
  xdo getwindowname "$window" | sed "s/.* saved as //"
}
stamp='[0-9]\{8\}-[0-9]\{6\}\(-[0-9]*\)\?'
shot_name=$(saved_as F12 screenshot "trickleworks-$stamp\.png") || exit 1
scene_name=$(saved_as F2 scene "trickleworks-scene-$stamp\.raw") || exit 1
[ -s "here/$shot_name" ] || fail "F12 named $shot_name, which is not there: $(ls here)"
[ -s "here/$scene_name" ] || fail "F2 named $scene_name, which is not there: $(ls here)"
mv "here/$shot_name" saved-shot.png
mv "here/$scene_name" saved-scene.raw
# A screenshot that cannot be written is reported, and the run goes on.
rmdir here || fail "F12 and F2 left other files: $(ls here)"
xdo key F12
wait_for 5 sh -c "xdotool getwindowname $window | grep -q ' - screenshot not saved: cannot write trickleworks-'" ||
  fail "F12 into a folder that is gone: the title says: $(xdo getwindowname "$window")"
grep -q "^trickleworks: screenshot not saved: cannot write trickleworks-.*: No such file or directory$" err ||
  fail "F12's failure is not on standard error: $(cat err)"

# --- Esc: credits on standard output, status 0.
xdo key Escape
wait "$program_pid"
status=$?
program_pid=""
[ "$status" -eq 0 ] || fail "status $status after Esc"
grep -q "The Trickleworks Team" out || fail "no credits on standard output"

# --- The screenshot, scaled back to 320 x 200 by sampling each pixel's centre.
convert "$scratch/shot.png" -sample 320x200\! "$scratch/shot320.png" || fail "cannot scale"
convert "$scratch/shot320.png" -depth 8 txt:- | tail -n +2 |
  sed -E 's/^([0-9]+),([0-9]+): .* (#[0-9A-F]{6}).*/\1 \2 \3/' >"$scratch/pixels"
colour_at() { awk -v x="$1" -v y="$2" '$1 == x && $2 == y { print $3 }' "$scratch/pixels"; }
frame=$(colour_at 319 100)
[ "$frame" != "#000000" ] || fail "no frame at the right edge"
for point in "319 20" "319 190" "0 100" "160 199" "40 199"; do
  [ "$(colour_at $point)" = "$frame" ] || fail "frame broken at $point: $(colour_at $point)"
done
for x in 70 100 130 160 190 220 250; do
  [ "$(colour_at $x 150)" = "$frame" ] || fail "no wall at ($x, 150): $(colour_at $x 150)"
done
particles=$(awk -v f="$frame" '$2 >= 3 && $2 <= 198 && $1 >= 1 && $1 <= 318 &&
  $3 != "#000000" && $3 != f' "$scratch/pixels" | wc -l)
[ "$particles" -ge 1000 ] || fail "only $particles particle pixels in the picture"

# --- The recording replays to the same picture at its last boundary.
last=$(awk '$1 == "at" { f = $2 } END { print f }' "$scratch/run.txt")
[ -n "$last" ] || fail "the recording holds no input: $(cat "$scratch/run.txt")"
tail -n1 "$scratch/run.txt" | grep -q ' 01$' || fail "the recording does not end with Esc"
if grep -qiE '^at [0-9]+ key( [0-9a-f]+)* (3b|bb)( |$)' "$scratch/run.txt"; then
  fail "F1 reached the system: $(grep -iE ' (3b|bb)( |$)' "$scratch/run.txt")"
fi
cp "$scratch/run.txt" "$scratch/replay.txt"
echo "at $last png $scratch/replayed.png" >>"$scratch/replay.txt"
timeout 60 "$replay" "$scratch/replay.txt" >"$scratch/replay.out" 2>"$scratch/replay.err"
status=$?
[ "$status" -eq 0 ] || fail "replay status $status: $(cat "$scratch/replay.err")"
[ ! -s "$scratch/replay.err" ] || fail "replay complained: $(cat "$scratch/replay.err")"
cmp -s out "$scratch/replay.out" || fail "the replay's console output differs from the run's"
differing=$(compare -metric AE "$scratch/shot320.png" "$scratch/replayed.png" null: 2>&1)
# The tracer's glowing colour changes every frame, paused or not.
[ "${differing%%.*}" -le 4 ] 2>/dev/null ||
  fail "the replay's picture differs from the screenshot in $differing pixels"

# --- F12's screenshot: the window's shape, four times over, and the same
# picture as the replay (but for the tracer's glow).
[ "$(identify -format '%wx%h' saved-shot.png)" = 1280x960 ] ||
  fail "F12's screenshot is $(identify -format '%wx%h' saved-shot.png), expected 1280x960"
convert saved-shot.png -sample 320x200\! saved-shot320.png || fail "cannot scale F12's screenshot"
shot_differing=$(compare -metric AE saved-shot320.png "$scratch/replayed.png" null: 2>&1)
[ "${shot_differing%%.*}" -le 4 ] 2>/dev/null ||
  fail "F12's screenshot differs from the replay in $shot_differing pixels"

# --- F2's scene: the walls of the scene at that frame, without particles or
# marker, in the palette shown; and the program started with it shows them.
cp "$scratch/run.txt" "$scratch/dump.txt"
echo "at $last dump $scratch/run.dump" >>"$scratch/dump.txt"
timeout 60 "$replay" "$scratch/dump.txt" >/dev/null 2>"$scratch/replay.err" ||
  fail "no dump from the replay: $(cat "$scratch/replay.err")"
printf 'arg saved-scene.raw\ntype 1001\nat 1 dump %s\n' "$scratch/loaded.dump" >"$scratch/load.txt"
timeout 60 "$replay" "$scratch/load.txt" >/dev/null 2>"$scratch/replay.err" ||
  fail "the saved scene does not load: $(cat "$scratch/replay.err")"
walls=$("$check_scene" saved-scene.raw "$scratch/run.dump" "$scratch/loaded.dump" 2>&1) ||
  fail "F2's scene: $walls"

# --- Without any font, F1 says so in the title and the run goes on.
echo 1 | HOME="$scratch/home" XDG_DATA_HOME="$scratch/none" XDG_DATA_DIRS="$scratch/none" \
  timeout 60 "$program" >out 2>err &
program_pid=$!
find_window '^Trickleworks - 1 particle' "no window for the run without fonts"
no_font=" - F1 help: no font found (set TRICKLEWORKS_FONT)"
press_for_title F1 "Trickleworks - 1 particle - liquid - 70 fps$no_font" "F1 without a font"
press_for_title g "Trickleworks - 1 particle - gas - 70 fps$no_font" "g without a font"
press_for_title F1 "Trickleworks - 1 particle - gas - 70 fps" "F1 again without a font"
xdo key Escape
wait "$program_pid"
status=$?
program_pid=""
[ "$status" -eq 0 ] || fail "status $status after Esc in the run without fonts"

# --- A recording carries the files the run read: a run with a background
# named by its path, and one with aa.col, each replayed in an empty folder,
# end in the same state as the replay where the files are.
mkdir -p "$scratch/made/scenes" "$scratch/palette" "$scratch/elsewhere"
{ head -c 768 /dev/urandom | tr '\100-\377' '\000-\077\000-\077\000-\077'; head -c 32 /dev/zero
  head -c 48000 /dev/zero; head -c 16000 /dev/zero | tr '\000' '\011'; } >"$scratch/made/scenes/walls.raw"
head -c 768 /dev/urandom >"$scratch/palette/aa.col"
for run in "made scenes/walls.raw" "palette"; do
  set -- $run
  folder="$scratch/$1"
  (cd "$folder" && echo 301 | TRICKLEWORKS_RECORD=rec.txt exec timeout 60 "$program" ${2:+"$2"}) \
    >"$folder/out" 2>"$folder/err" &
  program_pid=$!
  wait_for 60 xdo search --name '^Trickleworks - 301' ||
    fail "no window for the run in $1; it said: $(cat "$folder/out" "$folder/err")"
  find_window '^Trickleworks - 301'
  xdo key --delay 40 g Left Left space Up Up g
  frames_pass "$folder/rec.txt" 1
  xdo key Escape
  wait "$program_pid"
  status=$?
  program_pid=""
  [ "$status" -eq 0 ] || fail "status $status for the run in $1: $(cat "$folder/err")"
  carried=${2:+walls.raw}
  carried=${carried:-aa.col}
  grep -q "^file [A-Za-z0-9+/=]* $carried\$" "$folder/rec.txt" ||
    fail "no file line for $carried: $(cut -c1-80 "$folder/rec.txt")"
  if [ -n "${2:-}" ]; then
    grep -qx "arg walls.raw" "$folder/rec.txt" || fail "the argument is not the base name"
  fi
  last=$(awk '$1 == "at" { f = $2 } END { print f }' "$folder/rec.txt")
  rm -f "$scratch/elsewhere"/*
  cp "$folder/rec.txt" "$scratch/elsewhere/rec.txt"
  echo "at $last dump final.dump" >>"$scratch/elsewhere/rec.txt"
  (cd "$scratch/elsewhere" && timeout 60 "$replay" rec.txt >out 2>err) ||
    fail "the recording from $1 does not replay elsewhere: $(cat "$scratch/elsewhere/err")"
  cp "$scratch/elsewhere/rec.txt" "$folder/with-dump.txt"
  (cd "$folder" && timeout 60 "$replay" with-dump.txt >replayed.out 2>&1) || fail "no replay in $1"
  cmp -s "$folder/final.dump" "$scratch/elsewhere/final.dump" ||
    fail "the recording from $1 replays differently in an empty folder"
  [ "$(ls "$scratch/elsewhere")" = "$(printf 'err\nfinal.dump\nout\nrec.txt')" ] ||
    fail "the replay wrote files: $(ls "$scratch/elsewhere")"
  # The background is named by its base name now, the rest is as the run printed it.
  cmp -s "$folder/replayed.out" "$scratch/elsewhere/out" || fail "the replay of $1 printed differently"
  diff <(sed 's|^Background file: .*||' "$folder/out") <(sed 's|^Background file: .*||' "$folder/replayed.out") \
    >/dev/null || fail "the replay in $1 printed otherwise than the run"
done

# --- A recording lost during the run (a full disk): the run goes on to its
# credits, then the program ends with 253.
echo 1 | TRICKLEWORKS_RECORD=/dev/full timeout 60 "$program" >lost.out 2>lost.err &
program_pid=$!
wait_for 60 xdo search --name '^Trickleworks' || fail "no window for the lost recording"
xdo windowfocus --sync "$(xdo search --name '^Trickleworks' | head -n1)"
xdo key Escape
wait "$program_pid"
status=$?
program_pid=""
[ "$status" -eq 253 ] || fail "status $status after a lost recording, expected 253"
grep -q "The Trickleworks Team" lost.out || fail "no credits after a lost recording"
grep -q "the recording stopped" lost.err || fail "the lost recording was not reported: $(cat lost.err)"

echo "window run, help ($shown light pixels shown, $hidden hidden), screenshot and replay agree" \
  "($differing pixels apart; title was: $title)"
echo "F12's screenshot agrees with the replay ($shot_differing pixels apart); F2: $walls"
echo "recordings with a background and with aa.col replay to the same dump in an empty folder"
