#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What the page and the window cost, side by side in one run (see
# bench/web_bench.mjs): the whole browser's processor time for the least
# page that animates a canvas and for the program's page in every mode, the
# native window's under a virtual X server (Xvfb, when installed), and the
# page's unpaced speed against the native runner's. A benchmark: it judges
# nothing. TRICKLEWORKS_BENCH_COMPARE=DIR measures another worktree's build
# in the same rounds (its build/web/site and build/default, built already).
# Arguments go to bench/web_bench.mjs (--count N, --seconds S, --rounds R,
# --modes a,b, --skip paced,window,unpaced).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
source tools/web-site.sh

set_up_web_site
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target trickleworks-replay
chromium=$(find_chromium)

make_scratch_folder web-bench

# The site with the least page beside it.
cp -r build/web/site "$work/site"
cp bench/least_page.html "$work/site/least_page.html"
serve_folder "$work/site" "$work/server.log"
arguments=(--url "$site_url" --least "${site_url}least_page.html" --work "$work"
           --replay "$root/build/default/trickleworks-replay" --chromium "$chromium")

compare=${TRICKLEWORKS_BENCH_COMPARE:-}
if [ -n "$compare" ]; then
  python3 "$root/tools/serve_site.py" "$compare/build/web/site" >"$work/compare.log" 2>&1 &
  compare_server_pid=$!
  for _ in $(seq 100); do
    compare_url=$(head -n 1 "$work/compare.log" 2>/dev/null || true)
    [[ "$compare_url" == http://* ]] && break
    sleep 0.1
  done
  arguments+=(--compare-url "$compare_url" --compare-replay "$compare/build/default/trickleworks-replay")
fi

if command -v Xvfb >/dev/null; then
  display=:$((200 + $$ % 500))
  Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  sleep 1
  arguments+=(--display "$display" --xvfb-pid "$xvfb_pid")
fi

status=0
node bench/web_bench.mjs "${arguments[@]}" "$@" || status=$?
[ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null
[ -n "${compare_server_pid:-}" ] && kill "$compare_server_pid" 2>/dev/null
exit $status
