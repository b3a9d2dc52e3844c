#!/usr/bin/env bash
# Makes the README's pictures of the sample scenes again: builds the scenes
# and the headless runner, then replays each scenes/NAME.replay in a scratch
# folder that holds the scenes, and keeps the NAME.png its last line writes
# as docs/scenes/NAME.png. Run it after changing a scene or its script.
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
  cp "$scratch/$name.png" "docs/scenes/$name.png"
  echo "docs/scenes/$name.png"
done
