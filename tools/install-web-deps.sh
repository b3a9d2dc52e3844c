#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what the web build and its tests need, skipping what is there:
# Debian's Emscripten, Chromium, Node.js with npm and Python (through apt-get,
# with sudo when not run as root), then puppeteer-core from npm into
# tests/web/node_modules (without a browser download: Debian's Chromium is used)
# and @axe-core/puppeteer, whose peer puppeteer is not installed (tests/web/.npmrc).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

packages=(emscripten chromium python3)
# Node.js may come from elsewhere already (it brings npm then); else Debian's.
command -v node >/dev/null || packages+=(nodejs)
command -v npm >/dev/null || packages+=(npm)

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
    missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  as_root=()
  [ "$(id -u)" -eq 0 ] || as_root=(sudo)
  echo "Installing: ${missing[*]}"
  "${as_root[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends \
    "${missing[@]}"
fi

# The test's own packages, exactly as locked; again only when the lock changed.
tests="$root/tests/web"
stamp="$tests/node_modules/.installed-lock.json"
if ! cmp -s "$tests/package-lock.json" "$stamp"; then
  echo "Installing the web tests' npm packages (puppeteer-core, @axe-core/puppeteer)"
  (cd "$tests" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
  cp "$tests/package-lock.json" "$stamp"
fi
