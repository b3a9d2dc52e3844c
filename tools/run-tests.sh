#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The test command: installs what testing needs, then builds and runs every
# test twice, in the optimised build with warnings as errors (ci) and under
# AddressSanitizer and UndefinedBehaviorSanitizer (ci-sanitize). It prints a
# line per step and per test suite, the whole output of whatever fails, and
# ctest's closing lines for each build.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

# Runs a step quietly; shows its whole output only when it fails.
quietly() {
  local what=$1
  shift
  if "$@" >"$logs/step.log" 2>&1; then
    echo "$what: ok"
  else
    local status=$?
    echo "$what: FAILED (status $status)"
    cat "$logs/step.log"
    exit "$status"
  fi
}

# Like quietly, but a success shows the step's own closing line, so its
# count of checks reaches the log.
summarised() {
  local what=$1
  shift
  if "$@" >"$logs/step.log" 2>&1; then
    echo "$what: ok"
    tail -n 1 "$logs/step.log"
  else
    local status=$?
    echo "$what: FAILED (status $status)"
    cat "$logs/step.log"
    exit "$status"
  fi
}

# Builds with ninja's progress on a terminal, only warnings and errors elsewhere.
build() {
  local preset=$1 quiet=(-- --quiet)
  [ -t 1 ] && quiet=()
  if ! cmake --build --preset "$preset" -j "$jobs" "${quiet[@]}"; then
    echo "build $preset: FAILED"
    exit 1
  fi
  echo "build $preset: ok"
}

run_ctest() {
  local preset=$1 status=0
  shift
  ctest --preset "$preset" -j "$jobs" "$@" >"$logs/ctest.log" 2>&1 || status=$?
  bash tools/ctest-summary.sh "$logs/ctest.log"
  return "$status"
}

quietly "packages for testing" bash tools/install-deps.sh test
quietly "format" bash tools/check-format.sh
quietly "javascript lint" bash tools/lint-js.sh
failed=()
# Every source file carries its licence (tools/add-licence-headers.sh adds
# it); a file without one is named, and the tests still run.
bash tools/check-licence-headers.sh || failed+=(licence-headers)
for preset in ci ci-sanitize; do
  echo "== $preset"
  quietly "configure $preset" cmake --preset "$preset"
  build "$preset"
  # The slow tests (the package, the source release, minutes of a run)
  # check no memory fault the others would not: under the sanitizers, which
  # run them many times slower, they are left to the optimised build.
  filter=()
  [ "$preset" = ci-sanitize ] && filter=(-LE slow)
  run_ctest "$preset" "${filter[@]}" || failed+=("$preset")  # the other build's tests still run
done

# The fuzz targets, a short fixed time each: a regression found by a few
# seconds of fuzzing fails the tests (tools/fuzz.sh installs clang itself).
echo "== fuzz"
bash tools/fuzz.sh 20 || failed+=(fuzz)

# The web site, in headless Chromium (sets up and builds what it needs itself);
# its closing line counts its checks.
summarised "web site" bash tools/web-test.sh

if [ ${#failed[@]} -gt 0 ]; then
  echo "tests failed in: ${failed[*]}"
  exit 1
fi
