#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Condenses a ctest log (ctest's standard output, in the file named): one line per test suite (GoogleTest's Suite.Test names
# share the part before the first dot; other tests are a suite each), then the
# complete output of every test that did not pass, then ctest's own closing
# lines ("100% tests passed, 0 tests failed out of N" and what follows) as
# they are. A log without those closing lines is shown whole.
# Usage: tools/ctest-summary.sh LOG
set -euo pipefail
log=$1
awk '
  function trim_blank_lines(text) {
    sub(/^\n+/, "", text)
    sub(/\n+$/, "", text)
    return text
  }
  # "  3/414 Test  #12: Suite.Name .......   Passed    0.01 sec"
  /^ *[0-9]+\/[0-9]+ Test +#[0-9]+: / {
    line = $0
    sub(/^ *[0-9]+\/[0-9]+ Test +#/, "", line)
    number = line + 0
    sub(/^[0-9]+: /, "", line)
    if (!match(line, / \.+ *(\*\*\*)?/)) next
    name = substr(line, 1, RSTART - 1)
    status = substr(line, RSTART + RLENGTH)
    sub(/ +[0-9.]+ sec$/, "", status)
    suite = name
    if (index(suite, ".") > 0) suite = substr(suite, 1, index(suite, ".") - 1)
    if (!(suite in first) || number < first[suite]) first[suite] = number
    count[suite]++
    if (status == "Passed") {
      collecting = ""
    } else if (status == "Skipped") {
      skipped[suite] = skipped[suite] " " name
      collecting = ""
    } else {
      failed[suite] = failed[suite] " " name
      order[++failures] = name
      what[name] = status
      collecting = name
    }
    next
  }
  /^ *Start +[0-9]+: / { collecting = ""; next }
  /^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+/ { closing = 1 }
  closing { closing_text = closing_text $0 "\n"; next }
  collecting != "" { output[collecting] = output[collecting] $0 "\n" }
  END {
    # The suites in the order ctest numbers their tests (plain awk: no sort).
    n = 0
    for (suite in first) {
      for (j = ++n; j > 1 && first[sorted[j - 1]] > first[suite]; j--) sorted[j] = sorted[j - 1]
      sorted[j] = suite
    }
    for (i = 1; i <= n; i++) {
      suite = sorted[i]
      tests = count[suite] == 1 ? "1 test" : count[suite] " tests"
      if (suite in failed) {
        printf "  FAILED   %s (%s):%s\n", suite, tests, failed[suite]
      } else if (suite in skipped) {
        printf "  skipped  %s (%s):%s\n", suite, tests, skipped[suite]
      } else {
        printf "  ok       %s (%s)\n", suite, tests
      }
    }
    for (i = 1; i <= failures; i++) {
      name = order[i]
      text = trim_blank_lines(output[name])
      printf "\n--- %s: %s\n%s\n", name, what[name], text == "" ? "(no output)" : text
    }
    if (closing_text != "") printf "\n%s", closing_text
  }
' "$log"
if ! grep -qE '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log"; then
  echo "ctest ended without its closing lines; its whole output:"
  cat "$log"
fi
