#!/usr/bin/env bash
# Sets up what is missing, builds Trickleworks and starts it; arguments are
# passed on (for example a background image file, or /? for help).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

bash "$root/tools/install-deps.sh"
cd "$root"
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target trickleworks >/dev/null
exec "$root/build/default/trickleworks" "$@"
