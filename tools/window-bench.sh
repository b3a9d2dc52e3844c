#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The native window's share of a core, mode by mode, without the web site:
# `trickleworks-replay --window` paced at 70 frames a second under a virtual
# X server (Xvfb 1280x800x24), 10001 particles, the mode's keys as in
# bench/web_bench.mjs, and the time the process's threads ran (and the X
# server's) from /proc over SECONDS. With --compare DIR another worktree's
# build/default is measured in turn with this one, mode by mode, ROUNDS
# times. A benchmark: it judges nothing.
#   tools/window-bench.sh [--seconds S] [--rounds N] [--compare DIR] [MODE...]
# Modes: pour settled smoothed gas fire fire-no-gravity boil drift (all by default).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds=10
rounds=1
builds=("$root/build/default/trickleworks-replay")
while [ $# -gt 0 ]; do
  case $1 in
    --seconds) seconds=$2; shift 2 ;;
    --rounds) rounds=$2; shift 2 ;;
    --compare) builds+=("$(cd "$2" && pwd)/build/default/trickleworks-replay"); shift 2 ;;
    *) break ;;
  esac
done
modes=("$@")
[ ${#modes[@]} -gt 0 ] || modes=(pour settled smoothed gas fire fire-no-gravity boil drift)
command -v Xvfb >/dev/null || { echo "window-bench: Xvfb is not installed" >&2; exit 1; }
(cd "$root" && cmake --preset default >/dev/null &&
  cmake --build --preset default -j 6 --target trickleworks-replay >/dev/null)
for build in "${builds[@]}"; do
  [ -x "$build" ] || { echo "window-bench: no $build (build its default preset)" >&2; exit 1; }
done

work=$(mktemp -d)
display=:$((200 + $$ % 500))
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
trap 'kill $xvfb_pid 2>/dev/null; rm -rf "$work"' EXIT
sleep 1

# Nanoseconds a process's threads have run, from the scheduler's own
# accounting (/proc/PID/task/*/schedstat), 0 once it is gone: the ticks of
# /proc/PID/stat come in hundredths of a second, a tenth of a percent over
# ten seconds.
nanoseconds_of() {
  cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ n += $1 } END { printf "%.0f\n", n }'
}

echo "window's share of a core (X server's beside it), paced at 70 frames/s, over $seconds s"
for mode in "${modes[@]}"; do
  case $mode in
    pour) at=20; keys=() ;;
    settled) at=600; keys=() ;;
    smoothed) at=600; keys=(18) ;;
    gas) at=20; keys=(22) ;;
    fire) at=20; keys=(21) ;;
    fire-no-gravity) at=20; keys=(22 21) ;;
    boil) at=600; keys=(30) ;;
    drift) at=20; keys=(22 20) ;;
    *) echo "window-bench: no mode $mode" >&2; exit 1 ;;
  esac
  # A key acts when its make code is a boundary's last byte, so its break
  # code comes at the next boundary; measured from 20 frames after the keys.
  from=$((at + 20))
  {
    echo "type 10001"
    i=0
    for key in "${keys[@]}"; do
      echo "at $((at + 2 * i)) key $key"
      printf 'at %d key %x\n' $((at + 2 * i + 1)) $((0x$key | 0x80))
      i=$((i + 1))
    done
    echo "at $((from + (seconds + 3) * 70)) dump $work/end.bin"
  } >"$work/script.txt"
  line=$(printf '%-16s' "$mode")
  for ((round = 0; round < rounds; ++round)); do
    for build in "${builds[@]}"; do
      (cd "$work" && DISPLAY=$display TRICKLEWORKS_SPEED=70 exec "$build" --window script.txt \
        >/dev/null 2>&1) &
      pid=$!
      sleep "$(awk -v f=$from 'BEGIN { print f / 70 + 0.5 }')"
      run0=$(nanoseconds_of $pid); x0=$(nanoseconds_of $xvfb_pid); t0=$(date +%s.%N)
      sleep "$seconds"
      run1=$(nanoseconds_of $pid); x1=$(nanoseconds_of $xvfb_pid); t1=$(date +%s.%N)
      wait $pid || true
      line+=$(awk -v a=$run0 -v b=$run1 -v c=$x0 -v d=$x1 -v s=$t0 -v e=$t1 -v t=1e9 \
        'BEGIN { w = e - s; printf " | %5.2f %% (X %4.2f %%)", 100 * (b - a) / t / w, 100 * (d - c) / t / w }')
    done
  done
  echo "$line"
done
