#!/bin/sh
# The committed hicolor icons and the window's icons (res/icons/90NN.bmp)
# are what the art generator draws today, each of its size with an alpha
# channel.
# Usage: desktop_icons.sh ARTGEN ICONS_DIR RES_DIR
set -eu
artgen=$1
icons=$2
res=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# The generator writes the rest of the art too, into res/'s folders.
mkdir "$tmp/res"
(cd "$res" && find . -type d) | (cd "$tmp/res" && xargs mkdir -p)
"$artgen" "$tmp/res" --desktop-icons "$tmp/icons" >/dev/null
for size in 16 22 24 32 48 64 128 256; do
  file="${size}x${size}/apps/tsukimado.png"
  cmp "$tmp/icons/$file" "$icons/$file" || { echo "FAIL: $file differs from artgen's; run tools/artgen/make_art.sh" >&2; exit 1; }
  shape=$(identify -format '%w %h %[channels]' "$icons/$file")
  case "$shape" in
    "$size $size srgba"*) ;;
    *) echo "FAIL: $file is $shape" >&2; exit 1 ;;
  esac
done
for size in 16 32 48 64; do
  file="icons/$((9000 + size)).bmp"
  cmp "$tmp/res/$file" "$res/$file" || { echo "FAIL: res/$file differs from artgen's; run tools/artgen/make_art.sh" >&2; exit 1; }
  shape=$(identify -format '%w %h %[channels]' "$res/$file")
  [ "$shape" = "$size $size srgba" ] || { echo "FAIL: res/$file is $shape" >&2; exit 1; }
done
