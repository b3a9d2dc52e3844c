#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# cmake --install into a scratch folder (DESTDIR, and a prefix of its own),
# under umask 077, puts every file in place with folders 0755, files 0644 and
# programs 0755; the installed programs run from there; the menu entry
# passes desktop-file-validate, the software centres' entry appstreamcli
# validate, the changelog dpkg-parsechangelog, and each manual page
# man --warnings.
# Usage: install_test.sh BUILD_DIR VERSION [--with-scene-tool] [--with-scenes]
# Exits 77 (skipped) when desktop-file-validate, appstreamcli,
# dpkg-parsechangelog, man or file is missing.
set -uo pipefail
build=$(realpath "$1")
version=$2
shift 2
scene_tool=false
scenes=false
for option in "$@"; do
  case "$option" in
    --with-scene-tool) scene_tool=true ;;
    --with-scenes) scenes=true ;;
  esac
done
root=$(cd "$(dirname "$0")/../.." && pwd)
for tool in desktop-file-validate appstreamcli dpkg-parsechangelog man file timeout; do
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

prefix=/opt/trickleworks
staged="$scratch/root$prefix"
# A umask that gives others nothing: what is installed must still be theirs
# to run and read.
if ! (umask 077 && DESTDIR="$scratch/root" cmake --install "$build" --prefix "$prefix") \
  >"$scratch/install.log" 2>&1; then
  cat "$scratch/install.log"
  echo "FAIL: cmake --install failed"
  exit 1
fi

# --- Every file in place.
app_id=invalid.trickleworks.trickleworks
expected=(
  bin/trickleworks bin/trickleworks-replay bin/trickleworks-from-menu
  share/man/man6/trickleworks.6.gz share/man/man6/trickleworks-replay.6.gz
  share/man/man6/trickleworks-from-menu.6.gz
  "share/applications/$app_id.desktop" "share/metainfo/$app_id.metainfo.xml"
  share/doc/trickleworks/README.md share/doc/trickleworks/NEWS.md
  share/doc/trickleworks/replay-format.md share/doc/trickleworks/LICENSE
  share/doc/trickleworks/copyright share/doc/trickleworks/changelog.gz
)
$scene_tool && expected+=(bin/trickleworks-scene share/man/man1/trickleworks-scene.1.gz)
for size in 16 32 48 64 128 256; do
  expected+=("share/icons/hicolor/${size}x${size}/apps/trickleworks.png")
done
for file in "${expected[@]}"; do
  [ -f "$staged/$file" ] || fail "not installed: $file"
done
# The installed README's links to pages for players lead to installed files
# (the developers' pages are the source tree's).
doc="$staged/share/doc/trickleworks"
while read -r link; do
  case "$link" in
    docs/architecture.md | docs/developers.md | docs/sample-scenes.md | *://*) ;;
    *) [ -f "$doc/${link%%#*}" ] || fail "the installed README links to $link, which is not installed" ;;
  esac
done < <(grep -oE '\]\([^)#]+' "$doc/README.md" | cut -c3-)
for program in trickleworks trickleworks-replay trickleworks-from-menu; do
  [ -x "$staged/bin/$program" ] || fail "$program is not executable"
done
# Modes: every folder the install made (from the DESTDIR down), every file.
while IFS=' ' read -r mode type path; do
  case "$type" in
    d) want=755 ;;
    f) [[ "$path" == "${prefix#/}/bin/"* ]] && want=755 || want=644 ;;
    *) want="a file or folder" ;;
  esac
  [ "$mode" = "$want" ] || fail "${path:-the DESTDIR} is installed as $type $mode, expected $want"
done < <(find "$scratch/root" -printf '%m %y %P\n')
for size in 16 32 48 64 128 256; do
  icon="$staged/share/icons/hicolor/${size}x${size}/apps/trickleworks.png"
  [ -f "$icon" ] || continue
  file -b "$icon" | grep -q "^PNG image data, $size x $size," ||
    fail "the ${size}x${size} icon is $(file -b "$icon")"
done
if $scenes; then
  count=$(find "$staged/share/trickleworks/scenes" -name '*.raw' 2>/dev/null | wc -l)
  [ "$count" -ge 1 ] || fail "no sample scenes in share/trickleworks/scenes"
fi

# --- The installed programs run.
cd "$scratch"
printf '\n\n' | timeout 30 "$staged/bin/trickleworks" '/?' >help.out 2>help.err
status=$?
[ "$status" -eq 1 ] || fail "trickleworks /? ended with status $status, expected 1: $(cat help.err)"
grep -q "It WILL happen... eventually..." help.out || fail "trickleworks /? showed no third page"

printf 'type 1\n' >run.txt
timeout 30 "$staged/bin/trickleworks-replay" run.txt >replay.out 2>replay.err
status=$?
[ "$status" -eq 0 ] || fail "a short replay ended with status $status, expected 0: $(cat replay.err)"
grep -q "Programmers need food too" replay.out || fail "the short replay showed no credits"

programs=(trickleworks trickleworks-replay)
$scene_tool && programs+=(trickleworks-scene)
for program in "${programs[@]}"; do
  shown=$(timeout 10 "$staged/bin/$program" --version 2>&1)
  [ "$shown" = "$program $version" ] || fail "$program --version printed '$shown'"
done

# --- The menu entry, and the software centres' entry that names it (the
# tree's check matches the two; no network: the screenshots are not fetched).
entry="$staged/share/applications/$app_id.desktop"
if ! desktop-file-validate "$entry" >validate.out 2>&1 || [ -s validate.out ]; then
  fail "desktop-file-validate: $(cat validate.out)"
fi
grep -qx 'Terminal=true' "$entry" || fail "the menu entry does not start in a terminal"
grep -qx 'Exec=trickleworks-from-menu' "$entry" ||
  fail "the menu entry does not start trickleworks-from-menu: $(grep '^Exec' "$entry")"
# The menu's actions: one a sample scene, each starting its scene, which the
# script finds beside itself (no data folder of the desktop's is looked in
# here). Without a display the program takes the scene, then stops where it
# would open its window. A scene that is not there: one line, status 2.
if $scenes; then
  actions=$(sed -n 's/^Actions=//p' "$entry" | tr ';' '\n' | sed '/^$/d' | sort)
  installed=$(find "$staged/share/trickleworks/scenes" -name '*.raw' -printf '%f\n' | sed 's/\.raw$//' | sort)
  [ -n "$actions" ] && [ "$actions" = "$installed" ] ||
    fail "the menu's actions ($(echo $actions)) are not the sample scenes ($(echo $installed))"
  for action in $actions; do
    grep -qx "Exec=trickleworks-from-menu --scene $action" "$entry" ||
      fail "the menu's action $action does not start its scene"
  done
  echo 1 | env -u DISPLAY -u WAYLAND_DISPLAY XDG_DATA_DIRS=/nonexistent timeout 30 \
    "$staged/bin/trickleworks-from-menu" --scene cup >scene.out 2>scene.err
  grep -qxF "Background file: $staged/share/trickleworks/scenes/cup.raw" scene.out ||
    fail "trickleworks-from-menu --scene cup did not start on the cup: $(cat scene.out scene.err)"
fi
: | env XDG_DATA_DIRS=/nonexistent timeout 30 "$staged/bin/trickleworks-from-menu" --scene nosuch \
  >noscene.out 2>noscene.err
status=$?
[ "$status" -eq 2 ] || fail "a missing scene ended with $status, expected 2"
[ "$(cat noscene.err)" = 'trickleworks-from-menu: there is no sample scene named "nosuch"' ] ||
  fail "a missing scene was told as: $(cat noscene.err)"
grep -q "Trickleworks  v" noscene.out && fail "trickleworks ran for a missing scene"
metainfo="$staged/share/metainfo/$app_id.metainfo.xml"
appstreamcli validate --no-net "$metainfo" >appstream.out 2>&1 ||
  fail "appstreamcli validate --no-net: $(cat appstream.out)"
appstreamcli validate-tree --no-net "$staged" >appstream-tree.out 2>&1 ||
  fail "appstreamcli validate-tree --no-net: $(cat appstream-tree.out)"
grep -qF "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
  fail "the metainfo does not launch $app_id.desktop"
grep -qF "<release version=\"$version\"" "$metainfo" || fail "the metainfo has no release $version"

# --- The changelog: Debian's format, this version at the top.
zcat "$staged/share/doc/trickleworks/changelog.gz" >changelog
shown=$(dpkg-parsechangelog -l changelog -S Version 2>&1)
[ "$shown" = "$version" ] || fail "the changelog's version is '$shown', expected $version"

# --- What the menu starts: the program beside it (the staged one, not one on
# the PATH), then the terminal waits for Enter with the credits still on it,
# and the program's own status comes back.
mkfifo menu.in
"$staged/bin/trickleworks-from-menu" '/?' <menu.in >menu.out 2>menu.err &
menu_pid=$!
exec 3>menu.in
printf '\n\n' >&3  # past the help's pages
for _ in $(seq 300); do
  grep -q 'Press Enter to close' menu.out && break
  kill -0 "$menu_pid" 2>/dev/null || break
  sleep 0.1
done
grep -q "It WILL happen... eventually..." menu.out || fail "trickleworks-from-menu ran no trickleworks"
[ "$(tail -c 23 menu.out)" = $'\nPress Enter to close. ' ] ||
  fail "trickleworks-from-menu ended without asking for Enter: $(tail -c 80 menu.out)"
kill -0 "$menu_pid" 2>/dev/null || fail "trickleworks-from-menu did not wait for Enter"
printf '\n' >&3
exec 3>&-
wait "$menu_pid"
status=$?
[ "$status" -eq 1 ] || fail "trickleworks-from-menu ended with $status, expected trickleworks' 1"
[ ! -s menu.err ] || fail "trickleworks-from-menu wrote: $(cat menu.err)"

# --- The manual pages: every one the build fills in (also those of programs
# not built) without warnings, and the installed ones with the version.
for page in "$build"/man/*.[0-9]; do
  MANWIDTH=80 man --warnings -E UTF-8 -l "$page" >/dev/null 2>warnings.txt
  [ ! -s warnings.txt ] || fail "man --warnings on $(basename "$page"): $(cat warnings.txt)"
done
[ -f "$build/man/trickleworks-scene.1" ] || fail "the page trickleworks-scene(1) was not filled in"
for page in "$staged"/share/man/man*/*.gz; do
  zcat "$page" | head -n1 | grep -qF "\"Trickleworks $version\"" ||
    fail "$(basename "$page" .gz) does not give version $version"
done
page="$staged/share/man/man6/trickleworks.6.gz"
# The KEYS section as one line of words, each key followed by its action.
keys_text=$(MANWIDTH=300 man -E ascii -l "$page" 2>/dev/null |
  sed -n '/^KEYS$/,/^ENVIRONMENT$/p' | tr -s ' \n' '  ')
while IFS='|' read -r key action; do
  key=${key% }
  action=${action# }
  [[ "$keys_text" == *" $key $action "* ]] || fail "trickleworks(6) lacks the key '$key': $action"
done < <(grep -v -e '^#' -e '^== ' -e '^$' "$root/docs/keys.txt")

if [ "$failures" -gt 0 ]; then
  echo "$failures problem(s) with the install"
  exit 1
fi
echo "installed under $prefix: ${#expected[@]} files, the programs run, the entry and pages check out"
