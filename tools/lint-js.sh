#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The JavaScript lint: ESLint (tools/lint/, installed from its lockfile with
# npm ci) over web/, tests/web/ and bench/ with tools/lint/eslint.config.mjs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
lint="$root/tools/lint"
if ! command -v npm >/dev/null; then
  # Node.js may come from elsewhere (it brings npm then); else Debian's.
  as_root=()
  [ "$(id -u)" -eq 0 ] || as_root=(sudo)
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    nodejs npm >/dev/null
fi
if [ ! -x "$lint/node_modules/.bin/eslint" ]; then
  (cd "$lint" && npm ci --no-audit --no-fund --silent)
fi
cd "$root"
"$lint/node_modules/.bin/eslint" --config "$lint/eslint.config.mjs" --max-warnings 0 \
  web tests/web bench
