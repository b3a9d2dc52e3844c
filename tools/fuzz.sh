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
# A long campaign, outside CI: each target on W independent processes
# sharing its corpus in build/fuzz/corpus/<target>/ (each reloads what the
# others add), each with its own log; a process that finds something (kept
# in build/fuzz/findings/ and counted) is started again, so the campaign
# goes on past findings. A target stops after M minutes, or once its
# processes together pass N executions (--runs: each runs ceil(N/W)); P
# targets run at once (--parallel). Then a table of each target's
# executions (summed), executions a second per process, coverage before and
# after (edges, as libFuzzer counts them over the corpus) and findings.
# Usage: tools/fuzz.sh --minutes M [--workers W] [--runs N] [--parallel P] [TARGET...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
usage() {
  echo "usage: tools/fuzz.sh SECONDS" >&2
  echo "       tools/fuzz.sh --minutes M [--workers W] [--runs N] [--parallel P] [TARGET...]" >&2
  exit 2
}
seconds=""
minutes=""
workers=1
runs=""
parallel=1
chosen=()
if [[ "${1:-}" == --* ]]; then
  while [ $# -gt 0 ]; do
    case "$1" in
      --minutes) minutes=${2:-}; shift 2 || usage ;;
      --workers) workers=${2:-}; shift 2 || usage ;;
      --runs) runs=${2:-}; shift 2 || usage ;;
      --parallel) parallel=${2:-}; shift 2 || usage ;;
      -*) usage ;;
      *) chosen+=("$1"); shift ;;
    esac
  done
  [[ "$minutes" =~ ^[1-9][0-9]*$ && "$workers" =~ ^[1-9][0-9]*$ && "$parallel" =~ ^[1-9][0-9]*$ ]] ||
    usage
  [ -z "$runs" ] || [[ "$runs" =~ ^[1-9][0-9]*$ ]] || usage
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

# One worker of a campaign: libFuzzer in this process until the target's
# time is up or the worker has run its share, started again after each
# finding. Its executions go to the file ending .runs beside its log.
campaign_worker() {
  local target=$1 w=$2 share=$3 deadline=$4
  local log="$logs/$target.w$w.log" session="$logs/$target.w$w.session" done_runs=0
  : >"$log"
  while :; do
    local left=$((deadline - $(date +%s)))
    [ "$left" -gt 0 ] || break
    local options=(-reload=1 -print_final_stats=1 -max_total_time="$left"
                   -timeout="$(input_seconds "$target")" -rss_limit_mb=2048
                   -report_slow_units="$(input_seconds "$target")"
                   -artifact_prefix="$findings/$target-w$w-" $(dictionary "$target"))
    if [ -n "$share" ]; then
      [ $((share - done_runs)) -gt 0 ] || break
      options+=(-runs=$((share - done_runs)))
    fi
    local status=0
    TRICKLEWORKS_FUZZ_COUNTS="$counts/$target" "$bin/fuzz_$target" "${options[@]}" "$work_root/$target" \
      "$root/fuzz/corpus/$target" >"$session" 2>&1 || status=$?
    cat "$session" >>"$log"
    # The final stats come on a finding too; else the last status line.
    local n
    n=$(sed -nE 's/^stat::number_of_executed_units: *([0-9]+)/\1/p' "$session" | tail -n1)
    [ -n "$n" ] || n=$(sed -nE 's/^#([0-9]+)[[:space:]].*/\1/p' "$session" | tail -n1)
    done_runs=$((done_runs + ${n:-0}))
    # Ended by its time or its runs; or it could not even read its corpus,
    # which starting again would not change.
    [ "$status" -ne 0 ] && grep -q 'INITED' "$session" || break
  done
  rm -f "$session"
  echo "$done_runs" >"$logs/$target.w$w.runs"
}

# The findings kept for a target, as oom/timeout/crash (leaks and broken
# expectations count as crashes).
findings_of() {
  local oom timeout crash
  oom=$(find "$findings" -name "$1-w*-oom-*" | wc -l)
  timeout=$(find "$findings" -name "$1-w*-timeout-*" | wc -l)
  crash=$(find "$findings" \( -name "$1-w*-crash-*" -o -name "$1-w*-leak-*" \) | wc -l)
  echo "$oom/$timeout/$crash"
}

campaign_target() {
  local target=$1
  local work="$work_root/$target"
  mkdir -p "$work" "$counts/$target"
  local before inputs_before start share=""
  before=$(coverage "$target")
  inputs_before=$(inputs_in "$work")
  start=$(date +%s)
  [ -z "$runs" ] || share=$(((runs + workers - 1) / workers))
  for w in $(seq 1 "$workers"); do
    campaign_worker "$target" "$w" "$share" $((start + minutes * 60)) &
  done
  wait
  local elapsed=$(($(date +%s) - start)) total=0 after
  for w in $(seq 1 "$workers"); do total=$((total + $(cat "$logs/$target.w$w.runs"))); done
  after=$(coverage "$target")
  printf '%-17s %14s %12s %9s %9s %7s %9s %s\n' "$target" "$total" \
    "$((total / (elapsed > 0 ? elapsed : 1) / workers))" "${before:-?}" "${after:-?}" \
    "$((${after:-0} - ${before:-0}))" "+$(($(inputs_in "$work") - inputs_before))" \
    "$(findings_of "$target")" >"$logs/$target.row"
  cat "$logs/$target.row"
}

if [ -n "$minutes" ]; then
  [ ${#chosen[@]} -gt 0 ] || for corpus in "$root"/fuzz/corpus/*/; do chosen+=("$(basename "$corpus")"); done
  work_root="$root/build/fuzz/corpus"
  table="$logs/campaign.txt"
  printf '%-17s %14s %12s %9s %9s %7s %9s %s\n' target executions "exec/s/proc" "cov from" "cov to" new \
    inputs "oom/timeout/crash" >"$table"
  # P targets at a time, each on its W processes.
  running=0
  for target in "${chosen[@]}"; do
    if [ "$running" -ge "$parallel" ]; then
      wait -n || true
      running=$((running - 1))
    fi
    campaign_target "$target" &
    running=$((running + 1))
  done
  wait
  failed=0
  for target in "${chosen[@]}"; do
    cat "$logs/$target.row" >>"$table"
    [ "$(findings_of "$target")" = 0/0/0 ] || failed=1
  done
  echo
  cat "$table"
  echo "findings (if any) in $findings; logs in $logs (<target>.wN.log per process)"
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
