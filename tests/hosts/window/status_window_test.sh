#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real program in a real X server: the status line over the picture,
# its F3 switch, the F4 ring around the cursor and the F5 / F6 / F7 speeds.
# The status line shows in the window but never in F12's picture; the speed
# the pacer runs at is in the title; the recording of a run whose speed
# changed holds no byte of the window's own keys, notes the speeds in
# comments only, and replays headless to the picture the window showed.
# Usage: status_window_test.sh TRICKLEWORKS TRICKLEWORKS-REPLAY
# Exits 77 (skipped) when Xvfb, xdotool or ImageMagick is missing. With
# TRICKLEWORKS_E2E_KEEP=DIR the screenshots and the recording are kept there.
set -uo pipefail
program=$(realpath "$1")
replay=$(realpath "$2")

for tool in import convert compare; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
source "$(dirname "$0")/x_session.sh"
# A screenshot of the window, and the same at the picture's size, each
# pixel sampled at its centre.
window_shot() {
  timeout 20 import -window "$window" "$scratch/$1.png" || fail "no screenshot $1"
  convert "$scratch/$1.png" -sample 320x200\! "$scratch/$1-320.png" || fail "cannot scale $1"
}
# Pixels that differ between two pictures of the same size, within a
# rectangle WxH+X+Y.
differing() {
  convert "$scratch/$1" -crop "$3" +repage "$scratch/a.png" &&
    convert "$scratch/$2" -crop "$3" +repage "$scratch/b.png" || fail "cannot crop $1 / $2"
  local count
  count=$(compare -metric AE "$scratch/a.png" "$scratch/b.png" null: 2>&1)
  echo "${count%%.*}"
}

cd "$scratch"
mkdir here
echo 1001 | (cd here && TRICKLEWORKS_RECORD="$scratch/run.txt" exec timeout 120 "$program") \
  >out 2>err &
program_pid=$!
find_window '^Trickleworks'
expect_title "Trickleworks - 1001 particles - liquid - 70 fps" "the start"
eval "$(xdo getwindowgeometry --shell "$window")"  # X Y WIDTH HEIGHT
# Each step below is taken by the run before the next (frames_pass).
taken() { frames_pass "$scratch/run.txt" "${1:-1}"; }

# --- The speed, as the pacer runs it, with the system's keys between the
# changes: the run is recorded throughout.
press_for_title g "Trickleworks - 1001 particles - gas - 70 fps" "g"
press_for_title F6 "Trickleworks - 1001 particles - gas - 140 fps" "F6 from 70"
press_for_title b "Trickleworks - 1001 particles - gas, boil - 140 fps" "b at 140"
press_for_title F6 "* - 280 fps" "F6 from 140"
for speed in 140 70 35 20; do press_for_title F5 "* - $speed fps" "F5 down to $speed"; done
press_for_title b "Trickleworks - 1001 particles - gas - 20 fps" "b at 20"
xdo keydown F7
expect_title "Trickleworks - 1001 particles - gas - unpaced" "F7 held"
press_for_title KP_Add "Trickleworks - 1101 particles - gas - unpaced" "keypad + while F7 is held"
xdo keyup F7
expect_title "Trickleworks - 1101 particles - gas - 20 fps" "F7 let go"
press_for_title F5 "* - 10 fps" "F5 from 20"
press_for_title F5 "* - 10 fps" "F5 at the slowest"
press_for_title F6 "* - 20 fps" "F6 from 10"
for speed in 35 70; do press_for_title F6 "* - $speed fps" "F6 up to $speed"; done
# Unpaced is the top: F6 there stays.
xdo key --delay 40 F6 F6 F6 F6
expect_title "* - unpaced" "F6 up to unpaced"
press_for_title F6 "* - unpaced" "F6 at the top"
press_for_title F5 "* - 560 fps" "F5 from unpaced"
for speed in 280 140 70; do press_for_title F5 "* - $speed fps" "F5 down to $speed"; done
# --- F10: an animated capture of what the window shows, ended by F10 again;
# the title says it once while it runs, then where it went. At 70 fps and
# at 280 it plays at the speed watched: a picture at most every second frame
# and 35 a second, none shown under 2 cs, the delays adding up to the time
# the capture ran.
for speed in 70 280; do
  [ "$speed" = 280 ] && for up in 140 280; do press_for_title F6 "* - $up fps" "F6 up to $up"; done
  xdo key F10
  started=$(date +%s%N)
  wait_for 5 sh -c "xdotool getwindowname $window | grep -q ' - $speed fps - capturing (F10 ends it)$'" ||
    fail "F10 at $speed fps: the title says $(xdo getwindowname "$window")"
  said=$(xdo getwindowname "$window" | grep -o capturing | wc -l)
  [ "$said" = 1 ] || fail "F10: the title says capturing $said times: $(xdo getwindowname "$window")"
  taken 100  # the capture spans at least 100 boundaries
  stopped=$(date +%s%N)
  xdo key F10
  wait_for 5 sh -c "xdotool getwindowname $window | grep -q ' - capture saved as trickleworks-.*\.gif'" ||
    fail "F10 again: the title says $(xdo getwindowname "$window")"
  gif=$(xdo getwindowname "$window" | sed 's/.* saved as //')
  [ -s "here/$gif" ] || fail "F10 named $gif, which is not there: $(ls here)"
  size=$(identify -format '%wx%h\n' "here/$gif" | head -n1)
  pictures=$(identify "here/$gif" | wc -l)
  [ "$size" = 640x400 ] || fail "the capture is $size, expected 640x400"
  recorded=$(((stopped - started) / 10000000))  # centiseconds
  identify -format '%T\n' "here/$gif" >delays
  total=$(awk '{ s += $1 } END { print s }' delays)
  short=$(awk '$1 < 2' delays | wc -l)
  [ "$short" = 0 ] || fail "at $speed fps, $short pictures are shown under 2 cs"
  [ "$pictures" -ge 5 ] || fail "a capture of 100 boundaries at $speed fps holds $pictures pictures"
  [ "$pictures" -le $((recorded * 35 / 100 + 2)) ] ||
    fail "at $speed fps, $pictures pictures in $recorded cs: more than 35 a second"
  off=$((total > recorded ? total - recorded : recorded - total))
  [ "$off" -le $((recorded / 20 + 5)) ] ||
    fail "at $speed fps the delays add up to $total cs, the capture ran $recorded cs"
  mv "here/$gif" "capture-$speed.gif"
  capture="${capture:+$capture; }F10 at $speed fps: $pictures pictures of $size, $total cs for $recorded"
done
for down in 140 70; do press_for_title F5 "* - $down fps" "F5 back to $down"; done

# The cursor to picture pixel (160, 100): the pointer's first move is only
# seen, the second moves the cursor.
xdo mousemove "$(screen_x 150)" "$(screen_y 90)"
taken
xdo mousemove "$(screen_x 160)" "$(screen_y 100)"
taken
# The title may still say where the capture went.
press_for_title p "Trickleworks - 1101 particles - gas - paused - 70 fps*" "p"

# --- A change of mode shows the status line for a few seconds: along the
# bottom of the picture, nowhere else but the notice at the top. F3 takes it
# off, F3 again puts it on to stay.
taken 3
window_shot changed
xdo key F3
taken 3
window_shot off
xdo key F3
taken 3
window_shot on
xdo key F4
taken 3
window_shot ring

# --- F12 while the line is on: the picture without it.
xdo key F12
wait_for 5 sh -c "xdotool getwindowname $window | grep -q ' - screenshot saved as '" ||
  fail "F12: the title says: $(xdo getwindowname "$window")"
shot=$(ls here/trickleworks-*.png) || fail "F12 saved nothing"
convert "$shot" -sample 320x200\! saved320.png || fail "cannot scale F12's screenshot"

xdo key Escape
wait "$program_pid"
status=$?
program_pid=""
[ "$status" -eq 0 ] || fail "status $status after Esc"

band=320x14+0+186     # the status line's rows at the picture's size
middle=320x150+0+30   # below the notice, above the line
whole=320x200+0+0
changed_band=$(differing changed-320.png saved320.png $band)
changed_middle=$(differing changed-320.png saved320.png $middle)
off_whole=$(differing off-320.png saved320.png $whole)
on_band=$(differing on-320.png saved320.png $band)
# The tracer's glow changes every frame, paused or not: a few pixels.
[ "$changed_band" -ge 150 ] || fail "after p the status line is not over the picture ($changed_band pixels)"
[ "$changed_middle" -le 4 ] || fail "the status display changed the picture itself ($changed_middle pixels)"
[ "$off_whole" -le 4 ] || fail "F3 did not take the line off ($off_whole pixels differ)"
[ "$on_band" -ge 150 ] || fail "F3 again did not put the line on ($on_band pixels)"

# --- F4: a ring around the cursor's pixel, and nothing else changed.
cx=$(( ($(screen_x 160) - X) ))
cy=$(( ($(screen_y 100) - Y) ))
around="60x60+$((cx - 30))+$((cy - 30))"
ring_near=$(differing on.png ring.png "$around")
ring_far=$(differing on.png ring.png "${WIDTH}x$((HEIGHT / 3))+0+$((HEIGHT / 10))")
[ "$ring_near" -ge 30 ] || fail "F4 drew no ring around the cursor ($ring_near pixels)"
# The tracer glowing there is one picture pixel, 3 x 4 in the window.
[ "$ring_far" -le 24 ] || fail "F4 changed the window far from the cursor ($ring_far pixels)"

# --- The recording: no byte of the window's keys (F2-F7, F10-F12 make and
# break codes), the speeds in comments only; its replay ends on F12's picture.
host_keys='3c|3d|3e|3f|40|41|44|57|58|bc|bd|be|bf|c0|c1|c4|d7|d8'
if grep -qiE "^at [0-9]+ key( [0-9a-f]+)* ($host_keys)( |$)" run.txt; then
  fail "a window key reached the system: $(grep -iE " ($host_keys)( |$)" run.txt)"
fi
for speed in "140 fps" "280 fps" "20 fps" unpaced "10 fps" "560 fps" "70 fps"; do
  grep -qE "^# speed $speed from boundary [0-9]+$" run.txt || fail "no comment for $speed: $(cat run.txt)"
done
grep -vE '^(#|arg |type |at [0-9]+ (key|mouse)( [0-9A-F]{2})+$)' run.txt | grep -q . &&
  fail "the recording holds other lines: $(grep -vE '^(#|type |at )' run.txt)"
last=$(awk '$1 == "at" { f = $2 } END { print f }' run.txt)
cp run.txt replay.txt
echo "at $last png $scratch/replayed.png" >>replay.txt
timeout 60 "$replay" replay.txt >replay.out 2>replay.err || fail "replay: $(cat replay.err)"
cmp -s out replay.out || fail "the replay's console output differs from the run's"
replayed=$(compare -metric AE saved320.png replayed.png null: 2>&1)
[ "${replayed%%.*}" -le 4 ] 2>/dev/null ||
  fail "F12's picture differs from the replay in $replayed pixels"
# And the same with the comments taken out: they change nothing.
grep -v '^#' replay.txt | sed "s|replayed.png|uncommented.png|" >uncommented.txt
timeout 60 "$replay" uncommented.txt >/dev/null 2>replay.err || fail "replay: $(cat replay.err)"
cmp -s replayed.png uncommented.png || fail "the speed comments changed the replay"

echo "status line: $changed_band pixels over the picture after p ($changed_middle elsewhere)," \
  "$off_whole after F3, $on_band after F3 again; ring $ring_near pixels near the cursor," \
  "$ring_far far from it; F12 and the replay $replayed pixels apart; $capture"
