#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages Trickleworks needs, skipping those already
# present; uses sudo when not run as root.
#   tools/install-deps.sh run    what building and running the programs needs
#   tools/install-deps.sh test   that, and what building and running the tests needs
set -euo pipefail

run_packages=(
  g++ cmake ninja-build pkg-config
  libsdl2-dev libsdl2-ttf-dev libpng-dev libjpeg-dev
  dpkg-dev  # dpkg-buildflags: Debian's hardening flags for the programs
  fonts-dejavu-core  # the window's F1 help
)
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool imagemagick  # the window under a virtual X server
  libgif-dev  # a GIF reader that is not ours, for the animated pictures
  desktop-file-utils lintian man-db file  # the install and package checks
  appstream devscripts  # the software centres' entry, hardening-check
  clang-format-14  # the formatting check (the JavaScript lint takes npm as the web tests do)
  # Further test steps add their packages here.
)

case "${1:-}" in
  run) packages=("${run_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
  *)
    echo "usage: tools/install-deps.sh run|test" >&2
    exit 2
    ;;
esac

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
    missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
echo "Installing from Debian: ${missing[*]}"
"${as_root[@]}" apt-get update -qq
# Through env, since sudo would drop the variable.
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
  "${missing[@]}" >/dev/null
