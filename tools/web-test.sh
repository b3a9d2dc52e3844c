#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the web site and tests it in headless Chromium against the native
# runner: pictures at held boundaries pixel for pixel, keys, the pointer,
# the console (help pages, credits) and the page's files, run links and
# recordings saved to the boundary shown, played with the timeline and
# taken over; on a phone-sized
# touch screen, finger strokes, the layout, the count prompt and the command
# bar; links that fail, pictures the browser decodes (and those refused from
# their headers), files of gigabytes, large recordings read in pieces, and a
# second visit with the server gone; the layout at five screen sizes, the
# page's messages, the scene kept for the next visit, and axe-core's
# accessibility rules. Closes with "web: N passed, M failed" and exits
# non-zero on any failure. Arguments go to the test (--only PATTERN).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
source tools/web-site.sh

set_up_web_site
build_native_runner ci
chromium=$(find_chromium)

make_scratch_folder web-test

# The test adds its own scenes, so it serves a copy of the site.
cp -r build/web/site "$work/site"
serve_folder "$work/site" "$work/server.log"
node tests/web/web_test.mjs --url "$site_url" --site "$work/site" --work "$work" \
  --replay "$root/build/ci/trickleworks-replay" --scene-tool "$root/build/ci/trickleworks-scene" \
  --chromium "$chromium" "$@"
