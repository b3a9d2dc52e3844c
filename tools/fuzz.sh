#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the fuzz preset and runs every libFuzzer target in fuzz/ for SECONDS
# each, from its starting inputs in fuzz/corpus/<target>/ (read only; what a
# run finds is kept in build/fuzz/corpus/<target>/). Prints libFuzzer's own
# summary line per target and exits non-zero on any finding (a crash, leak,
# timeout or out-of-memory input, kept in build/fuzz/findings/).
# Usage: tools/fuzz.sh SECONDS
# TRICKLEWORKS_FUZZ_FORK=N runs each target in N processes (libFuzzer -fork).
#
# A long campaign, outside CI: each target in turn for M minutes on W
# processes (libFuzzer -fork=W), going on past findings (each is kept in
# build/fuzz/findings/ and counted), then a table of each target's
# executions, executions a second per process, coverage before and after
# (edges, as libFuzzer counts them over the corpus) and findings.
# Usage: tools/fuzz.sh --minutes M [--workers W] [TARGET...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
usage() {
  echo "usage: tools/fuzz.sh SECONDS" >&2
  echo "       tools/fuzz.sh --minutes M [--workers W] [TARGET...]" >&2
  exit 2
}
seconds=""
minutes=""
workers=1
chosen=()
if [ "${1:-}" = --minutes ]; then
  while [ $# -gt 0 ]; do
    case "$1" in
      --minutes) minutes=${2:-}; shift 2 || usage ;;
      --workers) workers=${2:-}; shift 2 || usage ;;
      -*) usage ;;
      *) chosen+=("$1"); shift ;;
    esac
  done
  [[ "$minutes" =~ ^[1-9][0-9]*$ && "$workers" =~ ^[1-9][0-9]*$ ]] || usage
  for target in "${chosen[@]}"; do
    [ -d "$root/fuzz/corpus/$target" ] || { echo "fuzz.sh: no target $target" >&2; exit 2; }
  done
else
  seconds=${1:-}
  [[ "$seconds" =~ ^[1-9][0-9]*$ ]] || usage
fi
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

# Seconds one input may take (and may take before it counts as slow): a
# target that expands a small input into thousands of captures does that
# much real work on its largest inputs.
input_seconds() {
  case "$1" in
    many_captures | long_script) echo 60 ;;
    *) echo 10 ;;
  esac
}

# The edges the target's corpus covers, as libFuzzer counts them on reading
# it; nothing when an input in it is a finding (it stops the reading).
coverage() {
  local target=$1
  { "$bin/fuzz_$target" -runs=0 -timeout="$(input_seconds "$target")" -rss_limit_mb=2048 \
    "$root/build/fuzz/corpus/$target" "$root/fuzz/corpus/$target" 2>&1 || true; } |
    sed -nE 's/^#[0-9]+[[:space:]]+INITED cov: ([0-9]+).*/\1/p' | tail -n1
}

inputs_in() {
  find "$1" -type f | wc -l
}

if [ -n "$minutes" ]; then
  [ ${#chosen[@]} -gt 0 ] || for corpus in "$root"/fuzz/corpus/*/; do chosen+=("$(basename "$corpus")"); done
  table="$logs/campaign.txt"
  printf '%-17s %14s %12s %9s %9s %7s %9s %s\n' target executions "exec/s/proc" "cov from" "cov to" new \
    inputs "oom/timeout/crash" >"$table"
  failed=0
  for target in "${chosen[@]}"; do
    work="$root/build/fuzz/corpus/$target"
    mkdir -p "$work" "$counts/$target"
    before=$(coverage "$target")
    inputs_before=$(inputs_in "$work")
    options=(-fork="$workers" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1
             -max_total_time=$((minutes * 60)) -timeout="$(input_seconds "$target")" -rss_limit_mb=2048
             -report_slow_units="$(input_seconds "$target")"
             -artifact_prefix="$findings/$target-" $(dictionary "$target"))
    start=$(date +%s)
    TRICKLEWORKS_FUZZ_COUNTS="$counts/$target" "$bin/fuzz_$target" "${options[@]}" "$work" \
      "$root/fuzz/corpus/$target" >"$logs/$target.log" 2>&1 || true
    elapsed=$(($(date +%s) - start))
    # The fork run's last line: "#N: cov: ... oom/timeout/crash: O/T/C time: ...".
    last=$(grep -E '^#[0-9]+: cov: ' "$logs/$target.log" | tail -n1 || true)
    runs=$(sed -nE 's/^#([0-9]+):.*/\1/p' <<<"$last")
    found=$(sed -nE 's/.*oom\/timeout\/crash: ([0-9]+\/[0-9]+\/[0-9]+).*/\1/p' <<<"$last")
    after=$(coverage "$target")
    line=$(printf '%-17s %14s %12s %9s %9s %7s %9s %s' "$target" "${runs:-?}" \
      "$(( ${runs:-0} / (elapsed > 0 ? elapsed : 1) / workers ))" "${before:-?}" "${after:-?}" \
      "$(( ${after:-0} - ${before:-0} ))" "+$(( $(inputs_in "$work") - inputs_before ))" "${found:-?}")
    echo "$line"
    echo "$line" >>"$table"
    [ "${found:-0/0/0}" = 0/0/0 ] || failed=1
  done
  echo
  cat "$table"
  echo "findings (if any) in $findings; logs in $logs"
  exit "$failed"
fi

failed=0
for corpus in "$root"/fuzz/corpus/*/; do
  target=$(basename "$corpus")
  work="$root/build/fuzz/corpus/$target"
  mkdir -p "$work"
  options=(-max_total_time="$seconds" -timeout="$(input_seconds "$target")" -rss_limit_mb=2048
           -report_slow_units="$(input_seconds "$target")" -print_final_stats=1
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
