#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# cpack -G DEB makes a package that lintian finds no error in and no
# hardening flaw (with its informational tags too), with Depends from the
# programs' libraries, section games, a long description, and the files of
# the install under /usr (the programs in /usr/games, as Debian has games),
# folders 0755, files 0644 and programs 0755 although cpack runs under umask
# 077. hardening-check passes the packaged programs, and every part of them
# was compiled with the stack protector, stack clash and control-flow
# protection.
# Usage: package_test.sh BUILD_DIR VERSION [--with-scene-tool] [--with-scenes]
# Exits 77 (skipped) when lintian, dpkg-shlibdeps, file, hardening-check or
# readelf is missing.
set -uo pipefail
build=$(realpath "$1")
version=$2
shift 2
scene_tool=false
for option in "$@"; do
  [ "$option" = --with-scene-tool ] && scene_tool=true
done
for tool in cpack dpkg-deb dpkg-shlibdeps lintian file hardening-check readelf; do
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
if ! (umask 077 && cd "$scratch" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out") \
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

dpkg-deb -c "$deb" >"$scratch/listing"
awk '{ print $NF }' "$scratch/listing" | sed 's|^\./|/|' >"$scratch/contents"
app_id=invalid.trickleworks.trickleworks
wanted=(
  /usr/games/trickleworks /usr/games/trickleworks-replay /usr/games/trickleworks-from-menu
  /usr/share/man/man6/trickleworks.6.gz /usr/share/man/man6/trickleworks-replay.6.gz
  /usr/share/man/man6/trickleworks-from-menu.6.gz
  "/usr/share/applications/$app_id.desktop" "/usr/share/metainfo/$app_id.metainfo.xml"
  /usr/share/icons/hicolor/48x48/apps/trickleworks.png
  /usr/share/doc/trickleworks/copyright /usr/share/doc/trickleworks/changelog.gz
  /usr/share/doc/trickleworks/README.md /usr/share/doc/trickleworks/replay-format.md
)
$scene_tool && wanted+=(/usr/games/trickleworks-scene /usr/share/man/man1/trickleworks-scene.1.gz)
for file in "${wanted[@]}"; do
  grep -qxF "$file" "$scratch/contents" || fail "the package lacks $file"
done

# Modes as Debian wants them, whatever the umask of the one who packaged.
while read -r mode _ _ _ _ name _; do
  case "$mode" in
    d*) want=drwxr-xr-x ;;
    *) [[ "$name" == ./usr/games/* ]] && want=-rwxr-xr-x || want=-rw-r--r-- ;;
  esac
  [ "$mode" = "$want" ] || fail "$name is $mode in the package, expected $want"
done <"$scratch/listing"

# The packaged programs pass hardening-check. The control-flow check looks
# for the marking the linker gives a program only when every object in it
# carries it; where the C library's start files do not (Debian 12), no
# program can have it and the check is left to the compile flags below.
mkdir "$scratch/unpacked"
dpkg-deb -x "$deb" "$scratch/unpacked"
start_file=$(c++ -print-file-name=Scrt1.o 2>/dev/null)
check_options=()
if ! readelf -n "$start_file" 2>/dev/null | grep -q 'x86 feature: IBT'; then
  check_options+=(--nocfprotection)
fi
# The compiled programs, that is: the menu's script is no program to harden.
packaged=()
for program in "$scratch"/unpacked/usr/games/*; do
  if [ "$(head -c 4 "$program" | od -An -c | tr -d ' ')" = '177ELF' ]; then
    packaged+=("$program")
  elif [ "$(head -c 2 "$program")" != '#!' ]; then
    fail "$(basename "$program") is neither a compiled program nor a script"
  fi
done
if hardening-check "${check_options[@]}" "${packaged[@]}" >"$scratch/hardening.txt" 2>&1; then
  echo "hardening-check ${check_options[*]}: ${#packaged[@]} programs pass"
else
  fail "hardening-check ${check_options[*]}: $(sed "s|$scratch/unpacked||" "$scratch/hardening.txt")"
fi
# What the compiler was asked for, as each compilation unit of the program
# built (the packaged one is its stripped copy) records it.
for program in "${packaged[@]}"; do
  name=$(basename "$program")
  producers=$(readelf --debug-dump=info "$build/$name" 2>/dev/null |
    grep -o 'DW_AT_producer.*GNU C++.*' | sort -u)
  [ -n "$producers" ] || { fail "$build/$name records no compile flags"; continue; }
  for flag in -fstack-protector-strong -fstack-clash-protection '-fcf-protection(=full)?'; do
    unprotected=$(grep -cvE -- " $flag( |\$)" <<<"$producers")
    [ "$unprotected" -eq 0 ] || fail "$name: parts of it compiled without $flag"
  done
done

lintian -I --fail-on error --tag-display-limit 0 "$deb" >"$scratch/lintian.txt" 2>&1
status=$?
echo "lintian -I (status $status):"
sed 's/^/  /' "$scratch/lintian.txt"
[ "$status" -eq 0 ] || fail "lintian found errors"
if grep -q '^E: ' "$scratch/lintian.txt"; then fail "lintian reported errors"; fi
if grep -q ': hardening-' "$scratch/lintian.txt"; then fail "lintian reported hardening flaws"; fi

if [ "$failures" -gt 0 ]; then
  echo "$failures problem(s) with the package"
  exit 1
fi
echo "package checks out: Depends: $depends"
