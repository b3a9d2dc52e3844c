#!/usr/bin/env bash
# Without a display the program says so in one line on standard error, writes
# nothing to the terminal and ends with status 252.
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
[ ! -s "$scratch/out" ] || fail "standard output not empty: $(cat "$scratch/out")"
[ "$(wc -l <"$scratch/err")" -eq 1 ] || fail "expected one line on stderr, got: $(cat "$scratch/err")"
grep -q "cannot open a window" "$scratch/err" || fail "unclear message: $(cat "$scratch/err")"
grep -q "DISPLAY" "$scratch/err" || fail "the message says not what to do: $(cat "$scratch/err")"

# On a terminal: nothing at all is written to it (no clearing, no banner).
if command -v script >/dev/null; then
  run_without_display timeout 30 script -qec "'$program' 2>'$scratch/tty-err'" "$scratch/typescript" \
    </dev/null >/dev/null
  status=$?
  [ "$status" -eq 252 ] || fail "status $status on a terminal, expected 252"
  # The typescript holds what reached the terminal after script's own header.
  if grep -q $'\e' "$scratch/typescript"; then fail "escape sequences reached the terminal"; fi
  if grep -q "Trickleworks" "$scratch/typescript"; then fail "the banner reached the terminal"; fi
  [ "$(wc -l <"$scratch/tty-err")" -eq 1 ] || fail "expected one line on stderr on a terminal"
fi
echo "no display: status 252, one line: $(cat "$scratch/err")"
