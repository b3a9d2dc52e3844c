#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets up what is missing, builds the web site and serves it on 127.0.0.1
# until Ctrl+C, printing its address. PORT picks the port (default: a free one).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
source tools/web-site.sh

set_up_web_site
echo "Serving build/web/site; open the address below (Ctrl+C stops):"
exec python3 tools/serve_site.py build/web/site "${PORT:-0}"
