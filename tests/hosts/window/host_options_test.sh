#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The host's own options: --help and --version answer before the program
# starts (no banner, no window, status 0, one text), whatever follows them;
# /? still gives the program's help pages, and a file named --help is opened
# as ./--help.
# Usage: host_options_test.sh TRICKLEWORKS VERSION
set -uo pipefail
program=$(realpath "$1")
version=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch" || exit 1
fail() { echo "FAIL: $*" >&2; exit 1; }
no_display() { env -u DISPLAY -u WAYLAND_DISPLAY timeout 30 "$@"; }

for args in "--help" "--help extra" "--help /?"; do
  # shellcheck disable=SC2086  # the words are the arguments
  no_display "$program" $args </dev/null >out 2>err
  status=$?
  [ "$status" -eq 0 ] || fail "$args: status $status: $(cat err)"
  [ ! -s err ] || fail "$args: standard error holds: $(cat err)"
  [ "$(grep -c '^usage: trickleworks' out)" -eq 1 ] || fail "$args: not one usage text: $(cat out)"
  grep -q -- '--help.*opened as ./--help' out || fail "$args: the usage does not say how to open a file named --help"
  grep -q 'Trickleworks  v' out && fail "$args: the program started: $(cat out)"
done
cp out usage.txt

no_display "$program" --version </dev/null >out 2>err
status=$?
[ "$status" -eq 0 ] || fail "--version: status $status"
[ "$(cat out)" = "trickleworks $version" ] || fail "--version printed: $(cat out)"
[ ! -s err ] || fail "--version wrote on standard error: $(cat err)"

# The program's own help pages, three of them, each ended by a line.
printf '\n\n\n' | no_display "$program" '/?' >out 2>err
status=$?
[ "$status" -eq 1 ] || fail "/?: status $status, expected the help pages' 1"
grep -q "It WILL happen... eventually..." out || fail "/? showed no help pages: $(cat out)"
grep -q '^usage:' out && fail "/? printed the host's usage"

# A background file named --help, opened through ./ (it is no background
# file the window could open here, so the run stops where it would need a
# display; what matters is that the program took the name).
printf 'not a scene' >./--help
echo 1 | no_display "$program" ./--help >out 2>err
grep -q "Background file: ./--help" out || fail "./--help was not opened: $(cat out) $(cat err)"
grep -q "I can find no file" out && fail "./--help was not found: $(cat out)"
echo "--help: status 0, $(wc -l <usage.txt) lines of usage; --version: $version; /? the help pages; ./--help opened"
