#!/usr/bin/env bash
# Measures one run's unpaced frames per second in the web page (headless
# Chromium) and in the native runner, and the page's paced rate, and prints
# them. A benchmark: it judges nothing. Arguments go to bench/web_bench.mjs
# (--count N, --frames F).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
source tools/web-site.sh

set_up_web_site
build_native_runner default
chromium=$(find_chromium)

make_scratch_folder web-bench

serve_folder "$root/build/web/site" "$work/server.log"
node bench/web_bench.mjs --url "$site_url" --work "$work" \
  --replay "$root/build/default/trickleworks-replay" --chromium "$chromium" "$@"
