#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The test command's output: tools/ctest-summary.sh turns a real ctest log
# (of a small project made here: GoogleTest-style suites, a script test, a
# failure, a crash, a time-out and a skip) into a line per suite, the whole
# output of what did not pass, and ctest's closing lines as they are.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() {
  echo "FAIL: $*"
  echo "--- summary:"
  cat "$scratch/summary"
  exit 1
}

mkdir "$scratch/project"
cat >"$scratch/project/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(sample NONE)
enable_testing()
foreach(name IN ITEMS First Second Third)
  add_test(NAME Passing.${name}WithAVeryLongNameThatMakesCtestPadEveryLineWithDots COMMAND true)
endforeach()
add_test(NAME Mixed.Passes COMMAND true)
add_test(NAME Mixed.Fails COMMAND sh -c "echo 'expected 3, got 4'; echo 'at line 12' >&2; exit 1")
add_test(NAME layering COMMAND true)
add_test(NAME crashing COMMAND sh -c "echo 'before the crash'; kill -SEGV \$\$")
add_test(NAME slow COMMAND sleep 20)
set_tests_properties(slow PROPERTIES TIMEOUT 1)
add_test(NAME needs_a_tool COMMAND sh -c "echo 'SKIP: no tool'; exit 77")
set_tests_properties(needs_a_tool PROPERTIES SKIP_RETURN_CODE 77)
add_test(NAME Numbered/Suite.Case/0 COMMAND true)
CMAKE
cmake -S "$scratch/project" -B "$scratch/build" >/dev/null || fail "cannot configure the sample"
(cd "$scratch/build" && ctest -j 4 --output-on-failure >"$scratch/ctest.log" 2>&1)
bash "$root/tools/ctest-summary.sh" "$scratch/ctest.log" >"$scratch/summary"

# One line per suite, in the order of ctest's numbers, before anything else.
cat >"$scratch/suites" <<'LINES'
  ok       Passing (3 tests)
  FAILED   Mixed (2 tests): Mixed.Fails
  ok       layering (1 test)
  FAILED   crashing (1 test): crashing
  FAILED   slow (1 test): slow
  skipped  needs_a_tool (1 test): needs_a_tool
  ok       Numbered/Suite (1 test)
LINES
head -n 7 "$scratch/summary" | diff -u "$scratch/suites" - >"$scratch/diff" ||
  fail "the suite lines differ: $(cat "$scratch/diff")"

# The whole output of what failed, under its name; nothing of what passed.
summary=$(cat "$scratch/summary")
for text in "--- Mixed.Fails: Failed" "expected 3, got 4" "at line 12" \
  "--- crashing: Exception: SegFault" "before the crash" "--- slow: Timeout"; do
  [[ "$summary" == *"$text"* ]] || fail "missing: $text"
done
if grep -q 'WithAVeryLongName\|\.\.\.\.\.' "$scratch/summary"; then fail "lines of passed tests or dots"; fi

# ctest's closing lines, exactly as ctest wrote them.
closing=$(sed -n '/tests passed, .* tests failed out of/,$p' "$scratch/ctest.log")
grep -qx "70% tests passed, 3 tests failed out of 10" <<<"$closing" || fail "unexpected ctest closing: $closing"
[[ "$summary" == *"$closing" ]] || fail "the closing lines are not ctest's own"
echo "ctest summary: $(wc -l <"$scratch/summary") lines for a log of $(wc -l <"$scratch/ctest.log")"
