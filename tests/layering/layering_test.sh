#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The layering check passes on the tree, and refuses a copy of the tree with
# one include against the layering or SDL outside the hosts.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
check="$root/tools/check-layering.sh"
bash "$check" "$root"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
expect_refused() {
  local what=$1 file=$2 line=$3
  rm -rf "$scratch/tree" && mkdir -p "$scratch/tree"
  cp -r "$root/src" "$root/docs" "$scratch/tree/"
  printf '%s\n' "$line" >>"$scratch/tree/src/$file"
  if bash "$check" "$scratch/tree" 2>"$scratch/err"; then
    echo "FAIL: $what was not refused"
    exit 1
  fi
  grep -q "$file" "$scratch/err" || { echo "FAIL: $what: the message does not name $file"; exit 1; }
  echo "ok: $what refused"
}
expect_refused "sim including shell" sim/particle_pass.cpp '#include "shell/main_loop.h"'
expect_refused "input including sim" input/cursor.cpp '#include "sim/particle_store.h"'
expect_refused "a host including the system" hosts/scripted/scripted_host.cpp '#include "gfx/screen.h"'
expect_refused "SDL in gfx" gfx/screen.cpp '#include <SDL.h>'
expect_refused "a file at the top of src" stray.cpp '#include "shell/main_loop.h"'
expect_refused "the web host including the window host" hosts/web/web_host.h \
  '#include "hosts/window/picture_window.h"'
expect_refused "the window host including the scripted host" hosts/window/sdl_window_host.cpp \
  '#include "hosts/scripted/run_recorder.h"'
expect_refused "the shared host layer including the pictures" hosts/common/screenshot.cpp \
  '#include "hosts/pictures/png_writer.h"'
expect_refused "the web host compiling a file of the window host" hosts/web/CMakeLists.txt \
  'add_library(stray STATIC ../window/picture_window.cpp)'
