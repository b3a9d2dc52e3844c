#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the sample scenes' pictures (docs/sample-scenes.md) again: builds the
# scenes and the headless runner, then replays each scenes/NAME.replay in a
# scratch folder that holds the scenes, and keeps the animated NAME.gif it
# writes as docs/scenes/NAME.gif (each at most 1 MB) and the still NAME.png of
# its last line, the software centres' screenshot, as docs/scenes/NAME.png.
# Run it after changing a scene, its script or the GIF encoder.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target trickleworks-replay sample_scenes >/dev/null

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp build/default/scenes/*.raw "$scratch/"
mkdir -p docs/scenes
for script in scenes/*.replay; do
  name=$(basename "$script" .replay)
  (cd "$scratch" && "$root/build/default/trickleworks-replay" "$root/$script" >/dev/null)
  size=$(stat -c %s "$scratch/$name.gif")
  if [ "$size" -gt $((1024 * 1024)) ]; then
    echo "$script: $name.gif is $size bytes, more than 1 MB: take fewer pictures" >&2
    exit 1
  fi
  cp "$scratch/$name.gif" "docs/scenes/$name.gif"
  cp "$scratch/$name.png" "docs/scenes/$name.png"
  echo "docs/scenes/$name.gif ($size bytes)"
done
