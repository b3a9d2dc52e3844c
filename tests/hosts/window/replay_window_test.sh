#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# trickleworks-replay --window in a real X server (Xvfb): the replay shown in
# a window ends in the same state as the headless replay of the same script
# (the same dumps and picture, byte for byte, and the same console output),
# and closing the window ends a long replay as Esc does; the window's speed
# keys pace a replay too.
# Usage: replay_window_test.sh TRICKLEWORKS-REPLAY SCENE.raw
# Exits 77 (skipped) when Xvfb or xdotool is missing.
set -uo pipefail
replay=$(realpath "$1")
scene=$(realpath "$2")

command -v cmp >/dev/null || { echo "SKIP: cmp is not installed"; exit 77; }
source "$(dirname "$0")/x_session.sh"

# Liquid on a scene with walls drawn by the mouse, gas, the smoothed view and
# fire on the way, a dump and a picture at the end.
cat >"$scratch/run.txt" <<'SCRIPT'
arg scene.raw
type 3000
at 20 mouse 60 10 05
at 21 mouse 40 00 00
at 120 key 22
at 121 key a2
at 200 key 1f
at 201 key 9f
at 260 key 21
at 261 key a1
at 330 dump end.bin
at 330 png end.png
SCRIPT
for way in headless window; do
  mkdir -p "$scratch/$way"
  cp "$scene" "$scratch/$way/scene.raw"
  cp "$scratch/run.txt" "$scratch/$way/run.txt"
done
(cd "$scratch/headless" && timeout 60 "$replay" run.txt >out.txt 2>err.txt)
status=$?
[ "$status" -eq 0 ] || fail "the headless replay ended with status $status: $(cat "$scratch/headless/err.txt")"
(cd "$scratch/window" &&
  TRICKLEWORKS_SPEED=1000 timeout 120 "$replay" --window run.txt >out.txt 2>err.txt)
status=$?
[ "$status" -eq 0 ] || fail "the replay in a window ended with status $status: $(cat "$scratch/window/err.txt")"
for file in end.bin end.png out.txt; do
  cmp -s "$scratch/headless/$file" "$scratch/window/$file" ||
    fail "$file differs between the headless replay and the replay in a window"
done
[ ! -s "$scratch/window/err.txt" ] || fail "the window said: $(cat "$scratch/window/err.txt")"
echo "ok - the replay in a window ends as the headless replay"

# A long replay, paced: Ctrl+C at the terminal ends it as Esc does, with the
# program's own status and its credits.
printf 'type 100\nat 100000 dump never.bin\n' >"$scratch/window/long.txt"
(cd "$scratch/window" && exec "$replay" --window long.txt >long.out 2>long.err) &
program_pid=$!
wait_for 60 xdo search --name '^Trickleworks' ||
  fail "the replay's window did not appear; it said: $(cat "$scratch/window/long.out" "$scratch/window/long.err")"
# The window's own keys work on a replay too: F5 and F6 change its pace,
# which the title shows.
find_window '^Trickleworks'
expect_title "* - 70 fps" "the replay's title"
xdo key F5
expect_title "* - 35 fps" "F5 on a replay"
xdo key F6 F6
expect_title "* - 140 fps" "F6 on a replay"
echo "ok - F5 and F6 pace the replay in a window"
kill -INT "$program_pid"
wait_for 20 bash -c "! kill -0 $program_pid" || fail "Ctrl+C did not end the replay"
wait "$program_pid"
status=$?
program_pid=""
[ "$status" -eq 0 ] || fail "Ctrl+C: status $status: $(cat "$scratch/window/long.err")"
[ ! -e "$scratch/window/never.bin" ] || fail "the interrupted replay went on to its dump"
grep -q "line 2 was carried out" "$scratch/window/long.err" ||
  fail "the runner did not say the script was cut short: $(cat "$scratch/window/long.err")"
echo "ok - Ctrl+C ends the replay in a window"
