#!/bin/sh
# Every screenshot the metainfo names is committed under desktop/screenshots
# as a PNG, and both editions are shown.
# Usage: metainfo_screenshots.sh DESKTOP_DIR
set -eu
dir=$1
images=$(sed -n 's|.*<image>.*/desktop/screenshots/\([^<]*\)</image>.*|\1|p' "$dir/io.github.tsukimado.tsukimado.metainfo.xml")
[ -n "$images" ] || { echo "FAIL: no screenshots" >&2; exit 1; }
for image in $images; do
  file "$dir/screenshots/$image" | grep -q "PNG image data" || { echo "FAIL: $image is not a committed PNG" >&2; exit 1; }
done
for edition in japanese english; do
  echo "$images" | grep -q "^$edition-" || { echo "FAIL: no screenshot of the $edition edition" >&2; exit 1; }
done
echo "$images"
