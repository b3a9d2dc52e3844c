#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes tests/sim/long_runs/digests.txt again: every script in
# tests/sim/long_runs/ is replayed by trickleworks-replay-general (every
# particle pass by the general rules, every smoothed view rendered from
# scratch) and each dump it writes is given as its FNV-1a 64, the digest
# long_runs_test.cpp computes. With --check it writes nothing and fails when
# the committed file is not what it would write.
# Usage: tools/make-golden-digests.sh [--check] [PROGRAM]
#   PROGRAM: trickleworks-replay-general, by default the ci build's; make it
#   with: cmake --build --preset ci --target trickleworks-replay-general
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
check=false
if [ "${1:-}" = --check ]; then
  check=true
  shift
fi
program=${1:-$root/build/ci/tests/sim/trickleworks-replay-general}
runs=$root/tests/sim/long_runs
[ -x "$program" ] || {
  echo "no $program: cmake --build --preset ci --target trickleworks-replay-general" >&2
  exit 1
}
program=$(realpath "$program")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The scripts side by side, each in a folder of its own.
pids=()
for script in "$runs"/*.txt; do
  name=$(basename "$script" .txt)
  [ "$name" = digests ] && continue
  mkdir "$scratch/$name"
  (cd "$scratch/$name" && exec "$program" "$script" >out 2>err) &
  pids+=("$!:$name")
done
for entry in "${pids[@]}"; do
  if ! wait "${entry%%:*}"; then
    echo "the replay of ${entry#*:}.txt failed: $(cat "$scratch/${entry#*:}/err")" >&2
    exit 1
  fi
done

{
  echo "# FNV-1a 64 of each state dump the scripts here write, by the general rules"
  echo "# alone (what the program wrote before its passes were made fast), made by"
  echo "# tools/make-golden-digests.sh; one dump a line: file name, digest."
  for script in "$runs"/*.txt; do
    name=$(basename "$script" .txt)
    [ "$name" = digests ] && continue
    awk '$1 == "at" && $3 == "dump" && !seen[$4]++ { print $4 }' "$script" | while read -r dump; do
      echo "$name/$dump"
    done
  done | (cd "$scratch" && python3 -c '
import sys
for line in sys.stdin:
    path = line.strip()
    digest = 0xcbf29ce484222325
    for byte in open(path, "rb").read():
        digest = ((digest ^ byte) * 0x100000001b3) & 0xFFFFFFFFFFFFFFFF
    print(path.split("/", 1)[1], format(digest, "016x"))
')
} >"$scratch/digests.txt"

if $check; then
  if ! diff -u "$runs/digests.txt" "$scratch/digests.txt"; then
    echo "tests/sim/long_runs/digests.txt is not what the general rules write (above: - committed, + made)" >&2
    exit 1
  fi
  echo "the general rules write every dump of digests.txt ($(grep -vc '^#' "$runs/digests.txt") dumps)"
else
  cp "$scratch/digests.txt" "$runs/digests.txt"
  echo "wrote $runs/digests.txt"
fi
