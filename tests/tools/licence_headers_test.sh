#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# tools/add-licence-headers.sh and tools/check-licence-headers.sh on a small
# git tree of every kind of file: the check names the files without a header;
# the adder gives each source file its header in its language's comment,
# after a #! line (and a Python coding line), keeping CR LF line ends, the
# file's mode and files without a last line end; it leaves other files, the
# fuzz corpus, ignored files and a file with another licence alone (status
# 1); a second run changes nothing; outside git the check sees the same.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
command -v git >/dev/null || { echo "SKIP: git is not installed"; exit 77; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
tree="$scratch/tree"
mkdir -p "$tree/src" "$tree/fuzz/corpus/t" "$tree/build" "$tree/.ci"
cd "$tree"
git init -q .
# Each case: file | content before (printf format) | content after ("=" for unchanged).
cases=(
  'src/a.cpp|int x;\n|// SPDX-License-Identifier: MIT\nint x;\n'
  'src/a.h|// The header says why.\n#pragma once\n|// SPDX-License-Identifier: MIT\n// The header says why.\n#pragma once\n'
  'src/empty.hpp||// SPDX-License-Identifier: MIT\n'
  'src/my file.cpp|int y;|// SPDX-License-Identifier: MIT\nint y;'
  'tools/run.sh|#!/bin/sh\necho hi\n|#!/bin/sh\n# SPDX-License-Identifier: MIT\necho hi\n'
  'tools/bare.sh|#!/bin/sh|#!/bin/sh\n# SPDX-License-Identifier: MIT\n'
  '.ci/run|#!/usr/bin/env bash\nexit 0\n|#!/usr/bin/env bash\n# SPDX-License-Identifier: MIT\nexit 0\n'
  'tools/serve.py|#!/usr/bin/env python3\n# -*- coding: utf-8 -*-\nprint()\n|#!/usr/bin/env python3\n# -*- coding: utf-8 -*-\n# SPDX-License-Identifier: MIT\nprint()\n'
  'tools/plain.py|"""Doc."""\n|# SPDX-License-Identifier: MIT\n"""Doc."""\n'
  'CMakeLists.txt|project(x)\n|# SPDX-License-Identifier: MIT\nproject(x)\n'
  'cmake/More.cmake|set(a 1)\n|# SPDX-License-Identifier: MIT\nset(a 1)\n'
  'web/page.js|let a;\r\nlet b;\r\n|// SPDX-License-Identifier: MIT\r\nlet a;\r\nlet b;\r\n'
  'tests/web/t.mjs|#!/usr/bin/env node\nimport x from "y";\n|#!/usr/bin/env node\n// SPDX-License-Identifier: MIT\nimport x from "y";\n'
  'src/done.cpp|// SPDX-License-Identifier: MIT\nint z;\n|='
  'tools/done.sh|#!/bin/sh\n# SPDX-License-Identifier: MIT\n|='
  'src/other.cpp|/* SPDX-License-Identifier: GPL-2.0-only */\nint w;\n|='
  'tools/mentions.sh|#!/bin/sh\n# Puts "SPDX-License-Identifier: MIT" in files.\n|#!/bin/sh\n# SPDX-License-Identifier: MIT\n# Puts "SPDX-License-Identifier: MIT" in files.\n'
  'notes.txt|words\n|='
  'data.json|{}\n|='
  'tools/script|no shebang here\n|='
  'fuzz/corpus/t/input.sh|echo\n|='
  'build/made.cpp|int v;\n|='
  'src/new.cpp|int n;\n|// SPDX-License-Identifier: MIT\nint n;\n'
)
printf 'build/\n' >.gitignore
for entry in "${cases[@]}"; do
  IFS='|' read -r file before _ <<<"$entry"
  mkdir -p "$(dirname "$file")"
  printf -- "$before" >"$file"
done
chmod 755 tools/run.sh .ci/run
git add -A . && git reset -q src/new.cpp  # one new file git does not track yet
git -c user.name=t -c user.email=t@t.invalid commit -qm fixture

# The check, before: each source file without a header is named.
bash "$root/tools/check-licence-headers.sh" "$tree" >"$scratch/check.out" 2>&1
status=$?
[ "$status" -eq 1 ] || fail "the check ended with status $status before the headers, expected 1"
for entry in "${cases[@]}"; do
  IFS='|' read -r file _ after <<<"$entry"
  if [ "$after" = = ] && [ "$file" != src/other.cpp ]; then
    grep -qF "$file " "$scratch/check.out" && fail "the check names $file: $(grep -F "$file " "$scratch/check.out")"
  else
    grep -qF "$file " "$scratch/check.out" || fail "the check does not name $file"
  fi
done

# The adder: every case as its table says; other.cpp is named, status 1.
bash "$root/tools/add-licence-headers.sh" "$tree" >"$scratch/add.out" 2>&1
status=$?
[ "$status" -eq 1 ] || fail "the adder ended with status $status, expected 1 (another licence): $(cat "$scratch/add.out")"
grep -q "src/other.cpp has another SPDX line" "$scratch/add.out" || fail "the adder does not name src/other.cpp: $(cat "$scratch/add.out")"
for entry in "${cases[@]}"; do
  IFS='|' read -r file before after <<<"$entry"
  [ "$after" = = ] && after=$before
  printf -- "$after" >"$scratch/expected.txt"
  cmp -s "$scratch/expected.txt" "$file" || fail "$file after the adder: $(od -c "$file" | head -n 4)"
done
[ "$(stat -c %a tools/run.sh)" = 755 ] || fail "tools/run.sh lost its mode: $(stat -c %a tools/run.sh)"
[ "$(stat -c %a src/a.cpp)" = 644 ] || fail "src/a.cpp has mode $(stat -c %a src/a.cpp)"
# No temporary file left beside any: the tree holds the cases' files alone.
present=$(find . -path ./.git -prune -o -type f -printf '%P\n' | sort)
listed=$( (printf '.gitignore\n'; for entry in "${cases[@]}"; do echo "${entry%%|*}"; done) | sort)
[ "$present" = "$listed" ] || fail "files beside the cases': $(comm -23 <(echo "$present") <(echo "$listed"))"

# Again: nothing changes.
before_again=$(find . -path ./.git -prune -o -type f -print0 | sort -z | xargs -0 sha256sum)
bash "$root/tools/add-licence-headers.sh" "$tree" >/dev/null 2>&1
after_again=$(find . -path ./.git -prune -o -type f -print0 | sort -z | xargs -0 sha256sum)
[ "$before_again" = "$after_again" ] || fail "a second run changed files: $(diff <(echo "$before_again") <(echo "$after_again"))"

# Without the file of another licence, the check passes, in git and outside.
rm src/other.cpp
shown=$(bash "$root/tools/check-licence-headers.sh" "$tree" 2>&1) || fail "the check fails after the adder: $shown"
[ "$shown" = "licence headers: all 17 source files have theirs" ] || fail "the check said: $shown"
cp -r "$tree" "$scratch/unpacked" && rm -rf "$scratch/unpacked/.git"
shown=$(bash "$root/tools/check-licence-headers.sh" "$scratch/unpacked" 2>&1)
[ "$shown" = "licence headers: all 17 source files have theirs" ] || fail "outside git the check said: $shown"
printf 'int u;\n' >"$scratch/unpacked/src/late.cpp"
bash "$root/tools/check-licence-headers.sh" "$scratch/unpacked" >"$scratch/late.out" 2>&1 &&
  fail "outside git the check passes a file without a header"
grep -q '^src/late.cpp ' "$scratch/late.out" || fail "outside git the check does not name src/late.cpp: $(cat "$scratch/late.out")"

if [ "$failures" -gt 0 ]; then
  echo "$failures problem(s) with the licence header tools"
  exit 1
fi
echo "licence headers: ${#cases[@]} cases added, kept or left alone as they should be; a second run changes nothing"
