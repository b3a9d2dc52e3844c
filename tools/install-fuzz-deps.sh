#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what the fuzz targets need beyond the build: Debian's clang and its
# runtime libraries (libFuzzer and the sanitizers) of the same version,
# skipping what is already present. Uses sudo when not run as root.
set -euo pipefail

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
updated=""

installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}

install_missing() {
  local missing=()
  for package in "$@"; do installed "$package" || missing+=("$package"); done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  if [ -z "$updated" ]; then
    "${as_root[@]}" apt-get update -qq
    updated=1
  fi
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends \
    "${missing[@]}"
}

install_missing clang
# The runtime libraries carry clang's major version in their name.
major=$(clang --version | sed -nE 's/.*clang version ([0-9]+)\..*/\1/p' | head -n1)
[ -n "$major" ] || { echo "install-fuzz-deps: cannot tell clang's version" >&2; exit 1; }
install_missing "libclang-rt-$major-dev"
