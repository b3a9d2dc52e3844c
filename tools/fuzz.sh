#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the fuzz preset and runs every libFuzzer target in fuzz/ for SECONDS
# each, from its starting inputs in fuzz/corpus/<target>/ (read only; what a
# run finds is kept in build/fuzz/corpus/<target>/). Prints libFuzzer's own
# summary line per target and exits non-zero on any finding (a crash, leak,
# timeout or out-of-memory input, kept in build/fuzz/findings/).
# Usage: tools/fuzz.sh SECONDS
# TRICKLEWORKS_FUZZ_FORK=N runs each target in N processes (libFuzzer -fork).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds=${1:-}
[[ "$seconds" =~ ^[1-9][0-9]*$ ]] || { echo "usage: tools/fuzz.sh SECONDS" >&2; exit 2; }
fork=${TRICKLEWORKS_FUZZ_FORK:-}

bash "$root/tools/install-fuzz-deps.sh"
cd "$root"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)" >/dev/null

bin="$root/build/fuzz/fuzz"
findings="$root/build/fuzz/findings"
logs="$root/build/fuzz/logs"
counts="$root/build/fuzz/counts"
rm -rf "$findings" "$logs" "$counts"
mkdir -p "$findings" "$logs"
dictionary() {
  case "$1" in
    replay_script | whole_run | page_files) echo "-dict=$root/fuzz/dictionaries/replay_script.dict" ;;
    picture_import) echo "-dict=$root/fuzz/dictionaries/picture_import.dict" ;;
  esac
}

failed=0
for corpus in "$root"/fuzz/corpus/*/; do
  target=$(basename "$corpus")
  work="$root/build/fuzz/corpus/$target"
  mkdir -p "$work"
  options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
           -artifact_prefix="$findings/$target-" $(dictionary "$target"))
  [ -n "$fork" ] && options+=(-fork="$fork")
  status=0
  # A target that counts what its inputs did writes a file per process here
  # (in fork mode the workers run the inputs, not the parent).
  mkdir -p "$counts/$target"
  TRICKLEWORKS_FUZZ_COUNTS="$counts/$target" "$bin/fuzz_$target" "${options[@]}" "$work" "$corpus" \
    >"$logs/$target.log" 2>&1 || status=$?
  # One process ends with "Done N runs in S second(s)", a fork run with its
  # last "#N: ... oom/timeout/crash: ..." line, a finding with "SUMMARY: ...".
  summary=$(grep -E '^Done [0-9]+ runs|^#[0-9]+: .*oom/timeout/crash|^SUMMARY: ' \
    "$logs/$target.log" | tail -n1 || true)
  echo "$target: ${summary:-no summary (see build/fuzz/logs/$target.log)}"
  # The whole run's counts: inputs, programs run, loops reached, summed over
  # the processes. Most inputs must reach the loop, or the time goes into
  # the reader's refusals.
  if [ "$target" = whole_run ]; then
    if ! cat "$counts/$target"/* 2>/dev/null | awk -v t="$target" '
        { i += $1; p += $2; l += $3 } END {
          printf "%s: %d inputs ran the program %d times, %d of them into its loop (%.1f %%)\n",
            t, i, p, l, i ? 100 * l / i : 0
          exit !(i > 0 && 2 * l > i) }'; then
      echo "$target: FINDING: no counts, or most inputs did not reach the loop" >&2
      failed=1
    fi
  fi
  found=$(find "$findings" -name "$target-*" | wc -l)
  if [ "$status" -ne 0 ] || [ "$found" -gt 0 ]; then
    echo "$target: FINDING (status $status, $found input(s) in $findings); the log:" >&2
    grep -E 'ERROR|SUMMARY|broken|Test unit written' "$logs/$target.log" | head -n 20 >&2 || true
    failed=1
  fi
done
exit "$failed"
