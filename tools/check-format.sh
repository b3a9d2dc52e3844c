#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The formatting check: every tracked C++ file as clang-format 14 (.clang-format
# at the root) would leave it.
set -euo pipefail
cd "$(dirname "$0")/.."
format=clang-format-14
command -v "$format" >/dev/null || format=clang-format
"$format" --version | grep -q 'version 14\.' ||
  { echo "format: needs clang-format 14 (tools/install-deps.sh test)" >&2; exit 2; }
git ls-files -z '*.cpp' '*.h' | xargs -0 "$format" --dry-run -Werror
echo "format: every tracked C++ file is clang-formatted"
