#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes docs/readme.gif, the animated scene at the top of the README, again:
# builds the headless runner and the sample scenes, then replays the script
# below in a scratch folder that holds the scenes. The picture is the runner's
# own `at F gif N STEP PATH` capture, so it is exactly what the program draws.
# Kept under 300 KB, since a README's first picture should load at once.
# TRICKLEWORKS_PRESET names the CMake preset to build with (default: default);
# JOBS the build's parallel jobs (default: every processor).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
preset="${TRICKLEWORKS_PRESET:-default}"
build="$root/build/$preset"
cd "$root"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "${JOBS:-$(nproc)}" --target trickleworks-replay sample_scenes >/dev/null

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp "$build"/scenes/*.raw "$scratch/"
# Connected vessels with the default 1001 particles: 84 pictures, one every
# 6 frames (about 7 s at the run's 70 frames a second).
cat >"$scratch/readme.replay" <<'EOF'
arg vessels.raw
type
at 1 gif 84 6 readme.gif
EOF
(cd "$scratch" && "$build/trickleworks-replay" readme.replay >/dev/null)
size=$(stat -c %s "$scratch/readme.gif")
if [ "$size" -gt $((300 * 1024)) ]; then
  echo "readme.gif is $size bytes, more than 300 KB: take fewer pictures" >&2
  exit 1
fi
cp "$scratch/readme.gif" docs/readme.gif
echo "docs/readme.gif ($size bytes)"
