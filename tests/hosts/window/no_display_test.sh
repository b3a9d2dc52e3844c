#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Without a display the run cannot start: when it would switch to graphics the
# program says so in one line on standard error, leaves the terminal as it is
# (no clearing, no credits) and ends with status 252.
# Usage: no_display_test.sh TRICKLEWORKS
set -uo pipefail
program=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

run_without_display() {
  env -u DISPLAY -u WAYLAND_DISPLAY "$@"
}

# Standard output a pipe, standard input empty.
run_without_display timeout 30 "$program" </dev/null >"$scratch/out" 2>"$scratch/err"
status=$?
[ "$status" -eq 252 ] || fail "status $status, expected 252 (stderr: $(cat "$scratch/err"))"
grep -q "Trickleworks" "$scratch/out" || fail "no banner: $(cat "$scratch/out")"
if grep -q "The Trickleworks Team" "$scratch/out"; then fail "credits after a run that never started"; fi
[ "$(wc -l <"$scratch/err")" -eq 1 ] || fail "expected one line on stderr, got: $(cat "$scratch/err")"
grep -q "cannot open a window" "$scratch/err" || fail "unclear message: $(cat "$scratch/err")"
grep -q "DISPLAY" "$scratch/err" || fail "the message says not what to do: $(cat "$scratch/err")"

# On a terminal: nothing but the banner and the prompt reach it (no clearing).
if command -v script >/dev/null; then
  run_without_display timeout 30 script -qec "'$program' 2>'$scratch/tty-err'" "$scratch/typescript" \
    </dev/null >/dev/null
  status=$?
  [ "$status" -eq 252 ] || fail "status $status on a terminal, expected 252"
  # The typescript holds what reached the terminal after script's own header.
  if grep -q $'\e' "$scratch/typescript"; then fail "escape sequences reached the terminal"; fi
  if grep -q "The Trickleworks Team" "$scratch/typescript"; then fail "credits on the terminal"; fi
  [ "$(wc -l <"$scratch/tty-err")" -eq 1 ] || fail "expected one line on stderr on a terminal"
fi
echo "no display: status 252, one line: $(cat "$scratch/err")"
