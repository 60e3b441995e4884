#!/bin/sh
# Builds the Debian package as a packager would (dpkg-buildpackage -us -uc
# -b) and its source package (-S) from a copy of the source tree in a temp
# folder, so the checkout stays clean, then checks the installed file tree
# and runs lintian on both, which must report no error and no warning. With
# a second argument the .deb, its listing and lintian's report are kept in
# that folder.
# Usage: debian_package.sh SOURCE_DIR [KEEP_DIR]
set -eu
src=$(cd "$1" && pwd)
keep=${2:-}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
version=$(cd "$src" && dpkg-parsechangelog -S Version)
copy="$tmp/tsukimado-$version"
mkdir "$copy"
if git -C "$src" rev-parse --git-dir >/dev/null 2>&1; then
  # The tracked files and the new ones not ignored, as they are on disk.
  (cd "$src" && git ls-files -z --cached --others --exclude-standard |
     xargs -0 sh -c 'for f; do [ -e "$f" ] && printf "%s\0" "$f"; done' files |
     tar --null -T - -cf -) | tar -xf - -C "$copy"
else
  cp -a "$src/." "$copy"
  rm -rf "$copy"/build* "$copy/Testing"
fi
jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8
# The source package first (its build starts by cleaning the tree), then
# the binary one; lintian reads both.
if ! (cd "$copy" && dpkg-buildpackage -S -us -uc -d) >"$tmp/source.log" 2>&1; then
  tail -40 "$tmp/source.log" >&2
  echo "FAIL: dpkg-buildpackage -S" >&2
  exit 1
fi
if ! (cd "$copy" && DEB_BUILD_OPTIONS="parallel=$jobs" dpkg-buildpackage -us -uc -b) >"$tmp/build.log" 2>&1; then
  tail -40 "$tmp/build.log" >&2
  echo "FAIL: dpkg-buildpackage" >&2
  exit 1
fi
deb=$(ls "$tmp"/tsukimado_"$version"_*.deb)
dpkg -c "$deb" > "$tmp/listing"
cat "$tmp/listing"
for file in ./usr/games/tsukimado ./usr/share/tsukimado/Data/Sound01.mp3 ./usr/share/tsukimado/Data/Sound13.mp3 \
            ./usr/share/applications/tsukimado.desktop ./usr/share/metainfo/io.github.tsukimado.tsukimado.metainfo.xml \
            ./usr/share/man/man6/tsukimado.6.gz ./usr/share/doc/tsukimado/copyright \
            ./usr/share/icons/hicolor/16x16/apps/tsukimado.png ./usr/share/icons/hicolor/22x22/apps/tsukimado.png \
            ./usr/share/icons/hicolor/24x24/apps/tsukimado.png ./usr/share/icons/hicolor/32x32/apps/tsukimado.png \
            ./usr/share/icons/hicolor/48x48/apps/tsukimado.png ./usr/share/icons/hicolor/64x64/apps/tsukimado.png \
            ./usr/share/icons/hicolor/128x128/apps/tsukimado.png ./usr/share/icons/hicolor/256x256/apps/tsukimado.png; do
  grep -q " $file\$" "$tmp/listing" || { echo "FAIL: the package has no $file" >&2; exit 1; }
done
dpkg -I "$deb" | grep -E '^ (Section|Priority|Depends|Recommends):'
status=0
lintian --fail-on error,warning --tag-display-limit 0 "$tmp"/tsukimado_"$version"_*.changes > "$tmp/lintian" 2>&1 || status=$?
echo "lintian:"
cat "$tmp/lintian"
if [ -n "$keep" ]; then
  mkdir -p "$keep"
  cp "$deb" "$tmp/listing" "$tmp/lintian" "$keep/"
fi
if [ "$status" -ne 0 ] || grep -q '^[EW]: ' "$tmp/lintian"; then
  echo "FAIL: lintian" >&2
  exit 1
fi
