#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The release's accounts agree: NEWS.md's newest release is the project's
# version; the software centres' entry lists NEWS.md's releases (as the build
# makes them of it); the changelog the build makes holds every one of them;
# the entry's screenshots are the pictures in docs/scenes/; the licence in
# the package's copyright file is LICENSE's.
# Usage: release_notes_test.sh BUILD_DIR VERSION
# Exits 77 (skipped) when dpkg-parsechangelog or file is missing.
set -uo pipefail
build=$(realpath "$1")
version=$2
root=$(cd "$(dirname "$0")/../.." && pwd)
for tool in dpkg-parsechangelog file; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
metainfo="$root/desktop/invalid.trickleworks.trickleworks.metainfo.xml"

# The releases NEWS.md names, newest first, as VERSION DATE.
news=$(sed -nE 's/^## ([^ ]+) \(([0-9-]+)\)$/\1 \2/p' "$root/NEWS.md")
[ -n "$news" ] || fail "NEWS.md names no release"
newest=$(head -n1 <<<"$news" | cut -d' ' -f1)
[ "$newest" = "$version" ] || fail "NEWS.md's newest release is '$newest', the project's version $version"

# The entry's <releases>, whitespace next to tags aside, as the build makes it of NEWS.md.
flat() { tr -s ' \n\t' '   ' | sed -e 's/> />/g' -e 's/ </</g' -e 's/^ //' -e 's/ $//'; }
in_entry=$(sed -n '/<releases>/,/<\/releases>/p' "$metainfo" | flat)
made=$(flat <"$build/packaging/releases.xml")
if [ "$in_entry" != "$made" ]; then
  fail "the metainfo's <releases> are not NEWS.md's; the build made them of it as:"
  cat "$build/packaging/releases.xml"
fi
listed=$(grep -oE '<release version="[^"]+" date="[^"]+"' "$metainfo" |
  sed -E 's/<release version="([^"]+)" date="([^"]+)"/\1 \2/')
[ "$listed" = "$news" ] || fail "the metainfo lists releases '$listed', NEWS.md '$news'"

# The changelog: every release of NEWS.md, in order.
versions=$(dpkg-parsechangelog -l "$build/packaging/changelog" --format rfc822 --all 2>&1 |
  sed -n 's/^Version: //p')
[ "$versions" = "$(cut -d' ' -f1 <<<"$news")" ] ||
  fail "the changelog has releases '$versions', NEWS.md '$(cut -d' ' -f1 <<<"$news" | tr '\n' ' ')'"
dates=$(dpkg-parsechangelog -l "$build/packaging/changelog" --format rfc822 --all |
  sed -n 's/^Date: //p' | while read -r date; do date -u -d "$date" +%F; done)
[ "$dates" = "$(cut -d' ' -f2 <<<"$news")" ] || fail "the changelog's dates are '$dates'"

# Screenshots: each names a picture of docs/scenes/ at its size.
shots=0
while read -r width height name; do
  shots=$((shots + 1))
  picture="$root/docs/scenes/$name"
  if [ ! -f "$picture" ]; then
    fail "the screenshot $name is not in docs/scenes/"
  elif ! file -b "$picture" | grep -q "^PNG image data, $width x $height,"; then
    fail "the screenshot $name is said to be $width x $height: $(file -b "$picture")"
  fi
done < <(sed -nE 's|.*<image type="source" width="([0-9]+)" height="([0-9]+)">https://[^<]*/docs/scenes/([^/<]+)</image>.*|\1 \2 \3|p' "$metainfo")
[ "$shots" -eq "$(grep -c '<image' "$metainfo")" ] || fail "a screenshot is not a picture of docs/scenes/"
[ "$shots" -ge 1 ] || fail "the metainfo has no screenshots"

# The licence text, in the copyright file's form: indented one space, an
# empty line as " .".
licence=$(sed -n '/^Permission/,$p' "$root/LICENSE" | sed -e 's/^$/./' -e 's/^/ /')
in_copyright=$(awk '/^License: MIT$/ { text = 1; next } /^[^ ]/ { text = 0 } text && /^ /' \
  "$root/packaging/copyright")
[ "$licence" = "$in_copyright" ] || fail "the copyright file's MIT text is not LICENSE's"
grep -qx 'License: MIT' "$root/packaging/copyright" || fail "the copyright file names no MIT licence"

if [ "$failures" -gt 0 ]; then
  echo "$failures problem(s) with the release's accounts"
  exit 1
fi
echo "release $version: NEWS.md, the metainfo ($shots screenshots), the changelog and the licence agree"
