#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Keys far faster than the frames take them, in a real X server: a cursor key
# held, then released in the middle of a burst of taps that overfills the
# window's key queue. The recording, replayed headless, must end with no key
# down but Esc, which ended the run: the release reached the system.
# Usage: key_burst_test.sh TRICKLEWORKS TRICKLEWORKS-REPLAY TRICKLEWORKS-DUMP-CHECK
# Exits 77 (skipped) when Xvfb or xdotool is missing.
set -uo pipefail
program=$(realpath "$1")
replay=$(realpath "$2")
dump_check=$(realpath "$3")
source "$(dirname "$0")/x_session.sh"
cd "$scratch"

# A slow pace, so that the taps pile up: the queue holds 1024 codes, and
# the frames take one key press each (at 10 fps a second of taps, some 400,
# outruns them by far).
echo 1 | TRICKLEWORKS_SPEED=10 TRICKLEWORKS_RECORD="$scratch/run.txt" timeout 150 "$program" \
  >out 2>err &
program_pid=$!
find_window '^Trickleworks'

# Two keys in turn, 2 ms apart: SDL takes a key's release and a press in the
# same millisecond for the desktop's own repeat.
taps() {
  local keys=()
  for _ in $(seq $(($1 / 2))); do keys+=(z x); done
  xdo key --delay 2 "${keys[@]}"
}
xdo keydown Left
# The press is handed over before the burst (the recording is flushed at
# every frame boundary).
wait_for 10 grep -qiE '^at [0-9]+ key (.* )?e0 4b( |$)' run.txt ||
  fail "the press of Left did not reach the system: $(cat run.txt)"
taps 700
xdo keyup Left
taps 100
# F7 held runs the frames unpaced: the queue, still full, is emptied at once
# rather than at 10 a second, then Esc ends the run.
xdo keydown F7
xdo key Escape
wait "$program_pid"
status=$?
program_pid=""
[ "$status" -eq 0 ] || fail "status $status after the burst"

last=$(awk '$1 == "at" { f = $2 } END { print f }' run.txt)
[ -n "$last" ] || fail "the recording holds no input"
delivered_taps=$(grep -ciE '^at [0-9]+ key (.* )?(2c|2d)$' run.txt)
[ "$delivered_taps" -lt 800 ] || fail "all $delivered_taps taps went through: the queue never filled"
cp run.txt replay.txt
echo "at $last dump $scratch/end.dump" >>replay.txt
timeout 60 "$replay" replay.txt >replay.out 2>replay.err || fail "replay: $(cat replay.err)"
# key_down, where the dump's layout puts it.
read -r offset size < <("$dump_check" --field key_down) || fail "the dump layout has no key_down"
down=$(od -An -tu1 -v -j "$offset" -N "$size" end.dump | tr -s ' ' '\n' | awk 'NF { if ($1 != 0) printf "%x ", i; i++ }')
[ "$down" = "1 " ] || fail "keys down at the end (scan codes in hex, Esc is 1): $down"
grep -qiE '^at [0-9]+ key (e0 cb|.* e0 cb)( |$)' run.txt || fail "the recording holds no release of Left"
echo "burst: $delivered_taps of 800 taps reached the system, Left's release among them; at the end only Esc is down"
