#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# TRICKLEWORKS_FONT naming what is no usable font, in a real X server: a
# FIFO, a folder, a device and a text file. F1 must answer at once, say so
# in one line on standard error and in the title, and show the help in the
# usual font; the run goes on and Esc ends it.
# Usage: help_font_test.sh TRICKLEWORKS
# Exits 77 (skipped) when Xvfb or xdotool is missing, or DejaVu Sans is.
set -uo pipefail
program=$(realpath "$1")
source "$(dirname "$0")/x_session.sh"
cd "$scratch"
[ -f /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf ] || { echo "SKIP: no DejaVu Sans"; exit 77; }

mkfifo fifo
mkdir folder
echo "not a font" >notes.txt
title_has() { xdo getwindowname "$window" | grep -qF -- "$1"; }

for case in "fifo|a FIFO, not a font file" "folder|a folder, not a font file" \
  "/dev/zero|a device, not a font file" "notes.txt|not a font SDL_ttf can read"; do
  font=${case%%|*}
  problem=${case#*|}
  echo 1 | TRICKLEWORKS_FONT="$font" timeout 60 "$program" >out 2>err &
  program_pid=$!
  find_window '^Trickleworks'
  xdo key F1
  # A loaded machine (sanitizers, tests side by side) may take a while to
  # answer; a lost key would still fail.
  wait_for 30 title_has "F1 help: TRICKLEWORKS_FONT cannot be used: $problem" ||
    fail "$font: the title says: $(xdo getwindowname "$window")"
  title_has "no font found" && fail "$font: the usual font was not used: $(xdo getwindowname "$window")"
  xdo key Escape
  wait "$program_pid"
  status=$?
  program_pid=""
  [ "$status" -eq 0 ] || fail "$font: status $status"
  expected="trickleworks: TRICKLEWORKS_FONT=$font cannot be used: $problem; the help uses /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
  [ "$(cat err)" = "$expected" ] || fail "$font: standard error holds: $(cat err)"
done
echo "a FIFO, a folder, /dev/zero and a text file as the font: each told once, the usual font used"
