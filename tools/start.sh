#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what running needs, builds every program into build/default and
# starts trickleworks in the current folder, so relative file names and an
# aa.col there work as they do for the installed command. Arguments are passed
# on (for example a background image file, or /? for the help pages).
# TRICKLEWORKS_PRESET names another CMake preset to build and start from.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
preset="${TRICKLEWORKS_PRESET:-default}"
build="$root/build/$preset"

echo "Building Trickleworks in $build, then starting it here ($PWD)"
bash "$root/tools/install-deps.sh" run
if ! configured=$(cd "$root" && cmake --preset "$preset" 2>&1); then
  printf '%s\n' "$configured" >&2
  exit 1
fi
(cd "$root" && cmake --build --preset "$preset")
exec "$build/trickleworks" "$@"
