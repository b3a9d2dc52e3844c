#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A long run outside CI: 500000 frames at 10001 particles, unpaced, cycling
# every mode, every command key, the line tool, the cursor keys and serial
# mouse packets with both buttons. A state dump every 10000 frames (where no
# key is held) is checked for the invariants of every boundary, and the run is
# made twice: the dumps must be identical. Prints each run's time and peak
# memory. Needs GNU time (/usr/bin/time, Debian package "time").
# Usage: tools/soak.sh [FRAMES]   (FRAMES a multiple of 2000; 500000 by default)
# With TRICKLEWORKS_SOAK_KEEP=DIR the script and the first run's dumps are kept there.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
frames=${1:-500000}
cycle=2000
dump_every=10000
[[ "$frames" =~ ^[1-9][0-9]*$ ]] && [ $((frames % cycle)) -eq 0 ] ||
  { echo "usage: tools/soak.sh [FRAMES], FRAMES a multiple of $cycle" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "soak: needs GNU time (apt-get install time)" >&2; exit 2; }

cd "$root"
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target trickleworks-replay trickleworks-dump-check \
  >/dev/null
replay="$root/build/default/trickleworks-replay"
check="$root/build/default/trickleworks-dump-check"
scratch=$(mktemp -d)
keep() {
  if [ -n "${TRICKLEWORKS_SOAK_KEEP:-}" ]; then
    mkdir -p "$TRICKLEWORKS_SOAK_KEEP"
    cp "$scratch/soak.txt" "$scratch"/run1/dump-*.bin "$TRICKLEWORKS_SOAK_KEEP" 2>/dev/null || true
  fi
  rm -rf "$scratch"
}
trap keep EXIT

# One cycle of events at frame offsets within it; the mouse moves differ
# from cycle to cycle. Every key pressed is released before the cycle's end.
awk -v frames="$frames" -v cycle="$cycle" -v dump_every="$dump_every" '
function key(offset, bytes) { printf "at %d key %s\n", base + offset, bytes }
function hex(text,   i, value) {
  value = 0
  for (i = 1; i <= length(text); i++) value = 16 * value + index("0123456789ABCDEF", substr(text, i, 1)) - 1
  return value
}
# A key pressed for one frame: its make code, then its break code.
function tap(offset, make) { key(offset, make); key(offset + 1, sprintf("%02X", hex(make) + 128)) }
function packet(offset, left, right, dx, dy,   x, y) {
  x = (dx + 256) % 256; y = (dy + 256) % 256
  printf "at %d mouse %02X %02X %02X\n", base + offset,
    64 + 32 * left + 16 * right + 4 * int(y / 64) + int(x / 64), x % 64, y % 64
}
BEGIN {
  for (c = 0; c * cycle < frames; c++) {
    base = c * cycle
    if (base > 0 && base % dump_every == 0) printf "at %d dump dump-%07d.bin\n", base, base
    tap(10, "22")                                              # g: gas
    tap(60, "20")                                              # d: drift
    tap(70, "35"); tap(72, "35"); tap(74, "35")                # /: shorter period
    for (i = 0; i < 5; i++) tap(80 + 2 * i, "37")              # keypad *: longer
    tap(150, "20"); tap(160, "22")                             # drift and gas off
    tap(200, "30"); tap(300, "30")                             # b: boil on, off
    tap(350, "21"); tap(360, "1C"); tap(500, "1E"); tap(600, "21")  # f, Enter, a, f
    tap(650, "23"); tap(750, "23")                             # h: colour on hit
    tap(800, "2E"); tap(900, "2E")                             # c: mark a hundred
    tap(950, "18"); tap(1100, "13"); tap(1150, "18")           # o: smoothed, r: redraw
    tap(1200, "02"); tap(1250, "02")                           # 1: glow off, on
    tap(1300, "19"); tap(1310, "31"); tap(1320, "31"); tap(1330, "19")  # p, n, n, p
    tap(1350, "1F")                                            # s: speaker flag
    tap(1400, "4A"); tap(1410, "4E")                           # keypad -, +
    key(1450, "E0 48"); key(1470, "E0 C8 E0 4D"); key(1490, "E0 CD")    # up, right
    tap(1480, "39"); tap(1495, "0E")                           # Space, Backspace
    key(1500, "2A 26"); key(1501, "A6 AA")                     # Shift+l: line start
    key(1502, "E0 50"); key(1530, "E0 D0")                     # down
    tap(1531, "26")                                            # l: line to the cursor
    key(1540, "E0 4B"); key(1560, "E0 CB"); tap(1561, "26")    # left, chained line
    for (i = 0; i < 60; i++)                                   # the mouse, both buttons
      packet(1600 + i, i >= 10 && i < 30, i >= 40 && i < 50, (c * 7 + i * 13) % 61 - 30,
             (c * 11 + i * 5) % 41 - 20)
    packet(1660, 0, 0, 0, 0)
  }
  printf "at %d dump dump-%07d.bin\n", frames, frames
}' | sort -s -n -k2,2 >"$scratch/events.txt"  # in frame order, the same frame's lines as made
{
  echo "# tools/soak.sh: $frames frames at 10001 particles"
  echo "type 10000"
  cat "$scratch/events.txt"
} >"$scratch/soak.txt"
echo "soak: $frames frames, $(grep -c '^at' "$scratch/soak.txt") input lines, a dump every $dump_every frames"

for run in 1 2; do
  mkdir "$scratch/run$run"
  (cd "$scratch/run$run" &&
    /usr/bin/time -f "%e %M" -o "$scratch/time$run" "$replay" "$scratch/soak.txt" >out 2>err) || {
    echo "soak: run $run failed: $(cat "$scratch/run$run/err")" >&2
    exit 1
  }
  read -r seconds kilobytes <"$scratch/time$run"
  echo "soak: run $run: $seconds s, peak memory $((kilobytes / 1024)).$(((kilobytes % 1024) * 10 / 1024)) MB"
done

dumps=("$scratch"/run1/dump-*.bin)
"$check" "${dumps[@]}" || { echo "soak: invariants broken" >&2; exit 1; }
echo "soak: ${#dumps[@]} dumps hold every invariant"
for dump in "${dumps[@]}"; do
  cmp -s "$dump" "$scratch/run2/$(basename "$dump")" ||
    { echo "soak: the runs differ at $(basename "$dump")" >&2; exit 1; }
done
cmp -s "$scratch/run1/out" "$scratch/run2/out" || { echo "soak: console output differs" >&2; exit 1; }
echo "soak: both runs are identical, dump for dump"
