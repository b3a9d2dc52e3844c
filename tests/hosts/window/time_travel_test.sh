#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Going back in a real X server: a wall drawn, the run let go on, F8 held
# until the picture is from before the wall, F9 forward to the present and
# back again, another wall drawn there, Esc.
# The recording holds only the branch kept: it replays headless to the
# window's last picture, with the second wall and without the first, and
# none of the first wall's lines are in it.
# Usage: time_travel_test.sh TRICKLEWORKS TRICKLEWORKS-REPLAY
# Exits 77 (skipped) when Xvfb, xdotool or ImageMagick is missing. With
# TRICKLEWORKS_E2E_KEEP=DIR the screenshots and the recording are kept there.
set -uo pipefail
program=$(realpath "$1")
replay=$(realpath "$2")

for tool in import convert compare; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
source "$(dirname "$0")/x_session.sh"
cd "$scratch"

mkdir here
echo 1001 | (cd here && TRICKLEWORKS_RECORD="$scratch/run.txt" exec timeout 150 "$program") \
  >out 2>err &
program_pid=$!
find_window '^Trickleworks'
eval "$(xdo getwindowgeometry --shell "$window")"  # X Y WIDTH HEIGHT
taken() { frames_pass "$scratch/run.txt" "${1:-1}"; }

# A wall along a row, with the left button held.
wall() {  # ROW
  xdo mousemove "$(screen_x 60)" "$(screen_y "$1")"
  taken
  xdo mousedown 1
  taken
  for x in 100 140 180 220 260; do
    xdo mousemove "$(screen_x $x)" "$(screen_y "$1")"
    taken
  done
  xdo mouseup 1
  taken
  xdo mousemove 5 5  # off the picture: the pointer moves the cursor no more
}

taken 70  # a second of the run before the first wall
before_wall=$(awk '$1 == "at" { f = $2 } END { print f }' run.txt)
wall 150
# The first boundary that drew (a packet with the left button: its first
# byte has 20h set: 6x or 7x).
drawn_from=$(awk '$1 == "at" && $3 == "mouse" && $4 ~ /^[67]/ { print $2; exit }' run.txt)
[ -n "$drawn_from" ] && [ "$drawn_from" -gt "$before_wall" ] || fail "the first wall did not draw: $(cat run.txt)"
taken 70
cp run.txt first-future.txt
last=$(awk '$1 == "at" { f = $2 } END { print f }' run.txt)

# F8 held: the title says how far back the picture is; let go once it is
# from before the wall began (by a second of the run, for the frames that
# went by since the last line).
seconds_back() { xdo getwindowname "$window" | sed -nE 's/.* - \xe2\x88\x92([0-9]+)\.([0-9]) s.*/\1\2/p'; }
# In tenths of a second, seven boundaries each.
far_enough() { local t; t=$(seconds_back); [ -n "$t" ] && [ $((10#$t * 7)) -ge $((last - drawn_from + 70)) ]; }
go_back() {
  xdo keydown F8
  wait_for 60 far_enough || { xdo keyup F8; fail "F8 did not go back far enough: $(xdo getwindowname "$window")"; }
  xdo keyup F8
  expect_title "* - back *.? s" "no notice of how far back"
}
go_back
# F9 plays the same future again up to the present, which the recording
# already holds: it gains nothing. Then back again.
xdo key F9
wait_for 20 title_is "* - back to the present" ||
  fail "F9 did not play on to the present: $(xdo getwindowname "$window")"
cmp -s first-future.txt run.txt || fail "playing the kept future changed the recording: $(diff first-future.txt run.txt | head)"
go_back
# The picture stays at that moment: the title keeps the same distance.
back=$(seconds_back)
timeout 20 import -window "$window" rewound.png || fail "no screenshot while rewound"
[ "$(seconds_back)" = "$back" ] || fail "the rewound picture moved: $back, then $(seconds_back)"

# Acting there branches (the pointer moving over the picture is enough):
# the recording is cut back to that boundary at once. Then the second wall,
# the run paused, the picture saved.
xdo mousemove "$(screen_x 60)" "$(screen_y 100)"
wait_for 10 grep -q '^# a new branch from boundary' run.txt || fail "moving the pointer did not branch"
wall 100
expect_title "* - new branch from 00:0?*" "no notice of the new branch"
xdo key --delay 40 F3  # only the picture in the last screenshot
press_for_title p "* paused - 70 fps*" "p did not pause"
taken 3
xdo key F12
wait_for 5 sh -c "ls here/trickleworks-*.png" || fail "F12 saved nothing: $(xdo getwindowname "$window")"
xdo key Escape
wait "$program_pid"
status=$?
program_pid=""
[ "$status" -eq 0 ] || fail "status $status after Esc"
mv here/trickleworks-*.png last-shot.png

# --- The recording: the branch noted where it began, before the first wall;
# everything before it as the first time, and no line of the first wall's.
branch=$(sed -nE 's/^# a new branch from boundary ([0-9]+) .*/\1/p' run.txt)
[ "$(echo "$branch" | wc -w)" -eq 1 ] || fail "not one branch noted in the recording: $branch"
[ "$branch" -le "$drawn_from" ] || fail "the branch at $branch is after the first wall began at $drawn_from"
awk -v b="$branch" '/^# a new branch/ { exit } { print }' run.txt >kept.txt
awk -v b="$branch" '$1 == "at" && $2 >= b { exit } { print }' first-future.txt | diff - kept.txt >/dev/null ||
  fail "the recording before the branch is not the run's first time: $(diff <(awk -v b="$branch" '$1 == "at" && $2 >= b { exit } { print }' first-future.txt) kept.txt | head)"
awk '$1 == "at" && $3 == "mouse" && $4 ~ /^[67]/' first-future.txt >first-wall.txt
[ -s first-wall.txt ] || fail "no lines of the first wall in its own future"
if grep -qxFf first-wall.txt run.txt; then
  fail "the recording holds lines of the wall undone: $(grep -xFf first-wall.txt run.txt | head -3)"
fi
awk '$1 == "at" { if ($2 < f) bad = 1; f = $2 } END { exit bad }' run.txt ||
  fail "the recording's boundaries go back somewhere"

# --- It replays to the window's last picture: the second wall, not the first.
end=$(awk '$1 == "at" { f = $2 } END { print f }' run.txt)
cp run.txt replay.txt
echo "at $end png $scratch/replayed.png" >>replay.txt
timeout 60 "$replay" replay.txt >replay.out 2>replay.err || fail "replay: $(cat replay.err)"
[ ! -s replay.err ] || fail "the replay complained: $(cat replay.err)"
convert last-shot.png -sample 320x200\! last320.png || fail "cannot scale the screenshot"
differing=$(compare -metric AE last320.png replayed.png null: 2>&1)
# The tracer's glowing colour changes every frame, paused or not.
[ "${differing%%.*}" -le 4 ] 2>/dev/null ||
  fail "the replay's picture differs from the window's last in $differing pixels"
convert replayed.png -depth 8 txt:- | tail -n +2 |
  sed -E 's/^([0-9]+),([0-9]+): .* (#[0-9A-F]{6}).*/\1 \2 \3/' >pixels
colour_at() { awk -v x="$1" -v y="$2" '$1 == x && $2 == y { print $3 }' pixels; }
frame=$(colour_at 319 100)
# Drawn through the falling particles, a wall has holes where one stood and
# moved on; the undone wall has not a pixel.
wall_pixels() { awk -v y="$1" -v f="$frame" '$2 == y && $1 >= 60 && $1 <= 260 && $3 == f' pixels | wc -l; }
[ "$(wall_pixels 100)" -ge 150 ] || fail "the second wall has only $(wall_pixels 100) of 201 pixels"
[ "$(wall_pixels 150)" -eq 0 ] || fail "the undone wall is there: $(wall_pixels 150) pixels"
echo "went back from boundary $last to $branch (the first wall began at $drawn_from); the recording replays to the window's last picture ($differing pixels apart), the second wall $(wall_pixels 100) of 201 pixels, the undone one none"
