#!/usr/bin/env bash
# cpack -G DEB makes a package that lintian finds no error in, with Depends
# from the programs' libraries, section games, a long description, and the
# files of the install under /usr (the programs in /usr/games, as Debian
# has games).
# Usage: package_test.sh BUILD_DIR VERSION [--with-scene-tool] [--with-scenes]
# Exits 77 (skipped) when lintian, dpkg-shlibdeps or file is missing.
set -uo pipefail
build=$(realpath "$1")
version=$2
shift 2
scene_tool=false
for option in "$@"; do
  [ "$option" = --with-scene-tool ] && scene_tool=true
done
for tool in cpack dpkg-deb dpkg-shlibdeps lintian file; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# The package is made in the scratch folder, so the build tree stays as it is.
if ! (cd "$scratch" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out") \
  >"$scratch/cpack.log" 2>&1; then
  cat "$scratch/cpack.log"
  echo "FAIL: cpack -G DEB failed"
  exit 1
fi
debs=("$scratch"/out/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "FAIL: cpack made no single .deb"; exit 1; }
deb=${debs[0]}
echo "package: $(basename "$deb")"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = trickleworks ] || fail "package name $(field Package)"
[ "$(field Version)" = "$version" ] || fail "version $(field Version), expected $version"
[ "$(field Section)" = games ] || fail "section $(field Section), expected games"
depends=$(field Depends)
for library in libsdl2 libsdl2-ttf libpng16 libc6 libstdc++6; do
  [[ "$depends" == *"$library"* ]] || fail "Depends lacks $library: $depends"
done
description=$(field Description)
[ "$(wc -l <<<"$description")" -ge 5 ] || fail "no long description: $description"

dpkg-deb -c "$deb" | awk '{ print $NF }' | sed 's|^\./|/|' >"$scratch/contents"
wanted=(
  /usr/games/trickleworks /usr/games/trickleworks-replay
  /usr/share/man/man6/trickleworks.6.gz /usr/share/man/man6/trickleworks-replay.6.gz
  /usr/share/applications/trickleworks.desktop
  /usr/share/icons/hicolor/48x48/apps/trickleworks.png
  /usr/share/doc/trickleworks/copyright /usr/share/doc/trickleworks/changelog.gz
  /usr/share/doc/trickleworks/README.md /usr/share/doc/trickleworks/replay-format.md
)
$scene_tool && wanted+=(/usr/games/trickleworks-scene /usr/share/man/man1/trickleworks-scene.1.gz)
for file in "${wanted[@]}"; do
  grep -qxF "$file" "$scratch/contents" || fail "the package lacks $file"
done

lintian --fail-on error --tag-display-limit 0 "$deb" >"$scratch/lintian.txt" 2>&1
status=$?
echo "lintian (status $status):"
sed 's/^/  /' "$scratch/lintian.txt"
[ "$status" -eq 0 ] || fail "lintian found errors"
if grep -q '^E: ' "$scratch/lintian.txt"; then fail "lintian reported errors"; fi

if [ "$failures" -gt 0 ]; then
  echo "$failures problem(s) with the package"
  exit 1
fi
echo "package checks out: Depends: $depends"
