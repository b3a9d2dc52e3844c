#!/usr/bin/env bash
# Sets up what is missing, then builds and runs every test twice: in the
# optimised build with warnings as errors, and under AddressSanitizer and
# UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh
jobs=$(nproc)
for preset in ci ci-sanitize; do
  echo "== $preset =="
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done

# The fuzz targets, a short fixed time each: a regression found by a few
# seconds of fuzzing fails the tests (tools/fuzz.sh installs clang itself).
echo "== fuzz ==" && bash tools/fuzz.sh 20
