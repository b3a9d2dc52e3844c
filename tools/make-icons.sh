#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the menu icons, desktop/icons/trickleworks-SIZE.png, from the
# program's own picture: a run in which the mouse draws a cup under the pour
# and the water turns orange where it is blocked, replayed headless, cropped
# around the cup to a square (the original screen's 4:3 shape) and scaled
# with ImageMagick. The icons are committed, so building needs none of this.
# Usage: tools/make-icons.sh [TRICKLEWORKS-REPLAY]   (default: build/default's)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
replay=$(realpath "${1:-$root/build/default/trickleworks-replay}")
[ -x "$replay" ] || { echo "make-icons: no runner at $replay (build it first)" >&2; exit 1; }
command -v convert >/dev/null || { echo "make-icons: ImageMagick's convert is missing" >&2; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# A serial-mouse packet moving by (dx, dy), -128..127 each, left button held or not.
packet() {
  local dx=$(($1 & 255)) dy=$(($2 & 255)) left=$3
  printf '%02X %02X %02X' $((0x40 | left << 5 | (dy >> 6 & 3) << 2 | (dx >> 6 & 3))) \
    $((dx & 63)) $((dy & 63))
}
frame=2
at() {
  echo "at $frame $*"
  frame=$((frame + 1))
}
# The cup's outline, one packet per frame; it ends 104 pixels right of where
# it began.
cup_outline() {
  at mouse "$(packet 0 0 1)"
  for _ in 1 2 3 4 5 6; do at mouse "$(packet 2 10 1)"; done
  for _ in 1 2 3 4 5; do at mouse "$(packet 16 0 1)"; done
  for _ in 1 2 3 4 5 6; do at mouse "$(packet 2 -10 1)"; done
  at mouse "$(packet 0 0 0)"
}
{
  echo "type 3001"
  at mouse "$(packet -100 20 0)"  # from the start position (150, 100) to (50, 120)
  # Walls two pixels thick, so they still show in the small icons: the
  # outline four times, from (50, 120), (51, 120), (50, 121) and (51, 121).
  cup_outline
  at mouse "$(packet -103 0 0)"
  cup_outline
  at mouse "$(packet -105 1 0)"
  cup_outline
  at mouse "$(packet -103 0 0)"
  cup_outline
  at key 23  # h: blocked particles change colour
  at key A3
  echo "at 250 png $scratch/run.png"
} >"$scratch/run.txt"
"$replay" "$scratch/run.txt" >/dev/null

mkdir -p "$root/desktop/icons"
convert "$scratch/run.png" -crop 150x125+35+70 +repage -sample 150x150\! "$scratch/square.png"
for size in 16 32 48 64 128 256; do
  if [ "$size" -ge 128 ]; then
    scaling=(-sample "${size}x${size}")  # large: the pixels as they are
  else
    scaling=(-filter Box -resize "${size}x${size}")  # small: averaged, so thin walls show
  fi
  convert "$scratch/square.png" "${scaling[@]}" -strip -define png:exclude-chunks=date,time \
    "PNG32:$root/desktop/icons/trickleworks-$size.png"
done
echo "make-icons: desktop/icons/trickleworks-{16,32,48,64,128,256}.png"
