#!/bin/sh
# Rebuilds every bitmap, cursor and the icon under res/ and the desktop
# entry's icons under desktop/icons/ from the generator.
#   tools/artgen/make_art.sh                      write res/
#   tools/artgen/make_art.sh --contact-sheet F    also write the contact sheet F (.png)
# BUILD_DIR chooses the build folder (default: build-art beside the repository).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${BUILD_DIR:-$root/../build-art}
sheet=""
if [ "${1:-}" = "--contact-sheet" ]; then
  sheet=${2:?"--contact-sheet needs a file name"}
fi
# The lettering's brush face is needed here only, not by the game (which
# embeds the bitmaps), so it is installed here and not by setup.sh.
if ! dpkg-query -W -f='${Status}' fonts-kouzan-mouhitsu 2>/dev/null | grep -q 'install ok installed'; then
  if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q fonts-kouzan-mouhitsu >/dev/null ||
    { echo "make_art: cannot install fonts-kouzan-mouhitsu, the lettering's brush face" >&2; exit 1; }
fi
# A half-finished folder elsewhere in the tree must not stop the art: the
# generator needs only util and gfx, so build it even if configuring complained.
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null 2>&1 || echo "make_art: configure reported errors; building artgen anyway" >&2
cmake --build "$build" --target artgen -j8 >/dev/null
mkdir -p "$root/res/bitmaps" "$root/res/cursors" "$root/res/icons" "$root/res/en/bitmaps"
if [ -n "$sheet" ]; then
  tmp=$(mktemp --suffix=.bmp)
  "$build/tools/artgen/artgen" "$root/res" --desktop-icons "$root/desktop/icons" --contact-sheet "$tmp"
  convert "$tmp" "$sheet"
  rm -f "$tmp"
  echo "contact sheet: $sheet"
else
  "$build/tools/artgen/artgen" "$root/res" --desktop-icons "$root/desktop/icons"
fi
