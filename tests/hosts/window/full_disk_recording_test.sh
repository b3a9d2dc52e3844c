#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A recording in a real X server on a disk that fills up during the run: a
# tmpfs of 16 KiB in a mount namespace of the test's own. The program says so
# and ends with status 253; the recording left in place ends at a whole line
# and replays.
# Usage: full_disk_recording_test.sh TRICKLEWORKS TRICKLEWORKS-REPLAY
# Exits 77 (skipped) without Xvfb, xdotool or a mount namespace to mount in.
set -uo pipefail
if [ -z "${TRICKLEWORKS_IN_NAMESPACE:-}" ]; then
  unshare -m --propagation private true 2>/dev/null || { echo "SKIP: no mount namespace"; exit 77; }
  exec env TRICKLEWORKS_IN_NAMESPACE=1 unshare -m --propagation private bash "$0" "$@"
fi
program=$(realpath "$1")
replay=$(realpath "$2")
source "$(dirname "$0")/x_session.sh"
cd "$scratch"
mkdir disk
mount -t tmpfs -o size=16k tmpfs disk 2>/dev/null || { echo "SKIP: cannot mount a tmpfs"; exit 77; }

echo 1 | TRICKLEWORKS_RECORD="$scratch/disk/run.txt" timeout 150 "$program" >out 2>err &
program_pid=$!
find_window '^Trickleworks'
# Taps, each a line of its own, until the recording has filled the disk.
for _ in $(seq 30); do
  grep -q 'recording stopped' err && break
  keys=()
  for _ in $(seq 100); do keys+=(z x); done
  xdo key --delay 2 "${keys[@]}"
done
xdo key Escape
wait "$program_pid"
status=$?
program_pid=""
grep -q 'recording stopped' err || fail "the disk never filled"
[ "$status" -eq 253 ] || fail "status $status, not 253, after the recording was lost"

size=$(stat -c %s disk/run.txt)
[ "$size" -gt 1000 ] || fail "only $size bytes recorded"
[ "$(tail -c1 disk/run.txt | od -An -tx1 | tr -d ' ')" = 0a ] ||
  fail "the recording ends inside a line: $(tail -c 30 disk/run.txt)"
cp disk/run.txt replay.txt
umount disk
timeout 60 "$replay" replay.txt >replay.out 2>replay.err || fail "replay: $(cat replay.err)"
echo "full disk: $size bytes of recording kept, ending at a whole line, and it replays"
