#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Leaving graphics on a terminal clears its screen, so the credits start at
# the top, but not its scrollback: the command line and the banner stay in
# the history. Driven through the headless runner on a pseudo-terminal.
# Usage: terminal_clear_test.sh TRICKLEWORKS-REPLAY
set -uo pipefail
replay=$(realpath "$1")
command -v script >/dev/null || { echo "SKIP: script is not installed"; exit 77; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cd "$scratch"
printf 'type 1\n' >run.txt
timeout 30 script -qec "'$replay' run.txt" typescript </dev/null >/dev/null
status=$?
[ "$status" -eq 0 ] || fail "status $status, expected 0"

clear=$'\e[H\e[2J'
text=$(cat typescript)
[[ "$text" == *"$clear"* ]] || fail "the screen was not cleared on leaving graphics"
after=${text#*"$clear"}
[[ "$after" == *"Programmers need food too"* ]] || fail "no credits after the clearing"
before=${text%%"$clear"*}
[[ "$before" == *"Trickleworks  v2.9"* ]] || fail "no banner before the clearing"
if [[ "$text" == *$'\e[3J'* ]]; then fail "the scrollback was erased (ESC [3J)"; fi
echo "terminal: screen cleared, scrollback kept"
