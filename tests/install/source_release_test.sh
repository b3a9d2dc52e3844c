#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The source release: cpack makes trickleworks-VERSION.tar.gz of the source
# tree, with every file git tracks and nothing .gitignore names (no build
# folders, caches or version control); unpacked in a scratch folder it
# builds the default preset with no network (where a network namespace can
# be had: unshare), and the programs it builds run: the help pages, a short
# replay, and each sample scene's script, which replays to the pictures in
# docs/scenes/ to the byte.
# Usage: source_release_test.sh BUILD_DIR VERSION
# Exits 77 (skipped) when tar or timeout is missing.
set -uo pipefail
build=$(realpath "$1")
version=$2
root=$(cd "$(dirname "$0")/../.." && pwd)
for tool in cpack tar timeout; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

name=trickleworks-$version
if ! (cd "$scratch" && cpack --config "$build/CPackSourceConfig.cmake" -B "$scratch/out") \
  >"$scratch/cpack.log" 2>&1; then
  cat "$scratch/cpack.log"
  echo "FAIL: cpack --config CPackSourceConfig.cmake failed"
  exit 1
fi
tarball="$scratch/out/$name.tar.gz"
[ -f "$tarball" ] || { echo "FAIL: cpack made no $name.tar.gz: $(ls "$scratch/out")"; exit 1; }

# --- What is in it: one folder, the tracked files, nothing ignored.
tar -tzf "$tarball" | sort >"$scratch/entries"
outside=$(grep -v "^$name/" "$scratch/entries" | head -n 3)
[ -z "$outside" ] || fail "entries outside $name/: $outside"
sed -n "s|^$name/||p" "$scratch/entries" | grep -v '/$' | grep -v '^$' >"$scratch/files"
unwanted=$(grep -E -e '(^|/)(build|\.cache|\.git|node_modules|__pycache__|_CPack_Packages)(/|$)|\.pyc$' \
  -e '(^|/)CMakeCache\.txt$|^trickleworks[-_][^/]*\.(tar\.gz|deb)$' \
  "$scratch/files" | head -n 5)
[ -z "$unwanted" ] || fail "build folders, caches or version control in the release: $unwanted"
if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  missing=$(cd "$root" && git ls-files | while IFS= read -r file; do
    [ -f "$file" ] && ! grep -qxF "$file" "$scratch/files" && echo "$file"
  done | head -n 5)
  [ -z "$missing" ] || fail "tracked files not in the release: $missing"
  ignored=$(git -C "$root" check-ignore --stdin <"$scratch/files" | head -n 5)
  [ -z "$ignored" ] || fail "files .gitignore names are in the release: $ignored"
fi
echo "$name.tar.gz: $(wc -l <"$scratch/files") files"

# --- Unpacked elsewhere, it builds the default preset offline.
mkdir "$scratch/unpacked"
tar -xzf "$tarball" -C "$scratch/unpacked" || { echo "FAIL: the release does not unpack"; exit 1; }
source="$scratch/unpacked/$name"
offline=()
if unshare --net --map-root-user true 2>/dev/null; then
  offline=(unshare --net --map-root-user)
else
  echo "note: no network namespace here; building without one"
fi
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
if ! (cd "$source" && "${offline[@]}" cmake --preset default &&
  "${offline[@]}" cmake --build --preset default -j "$jobs") >"$scratch/build.log" 2>&1; then
  tail -n 40 "$scratch/build.log"
  echo "FAIL: the source release does not build"
  exit 1
fi
programs="$source/build/default"

# --- The programs it built run.
cd "$scratch"
printf '\n\n' | timeout 30 "$programs/trickleworks" '/?' >help.out 2>help.err
status=$?
[ "$status" -eq 1 ] || fail "trickleworks /? ended with status $status, expected 1: $(cat help.err)"
grep -q "It WILL happen... eventually..." help.out || fail "trickleworks /? showed no third page"
for program in trickleworks trickleworks-replay trickleworks-scene; do
  shown=$(timeout 10 "$programs/$program" --version 2>&1)
  [ "$shown" = "$program $version" ] || fail "$program --version printed '$shown'"
done
scenes=0
for script in "$source"/scenes/*.replay; do
  scene=$(basename "$script" .replay)
  mkdir "run-$scene"
  cp "$programs/scenes/$scene.raw" "run-$scene/" || { fail "the build made no $scene.raw"; continue; }
  (cd "run-$scene" && timeout 60 "$programs/trickleworks-replay" "$script" >out.txt 2>err.txt) ||
    { fail "the $scene script did not replay: $(cat "run-$scene/err.txt")"; continue; }
  for picture in "$scene.gif" "$scene.png"; do
    cmp -s "run-$scene/$picture" "$source/docs/scenes/$picture" ||
      fail "the $scene script replays to another picture than docs/scenes/$picture"
  done
  scenes=$((scenes + 1))
done
[ "$scenes" -ge 1 ] || fail "no sample scene replayed"

if [ "$failures" -gt 0 ]; then
  echo "$failures problem(s) with the source release"
  exit 1
fi
echo "the source release builds ${offline[*]:+with no network }and runs: help, versions, $scenes sample scenes"
