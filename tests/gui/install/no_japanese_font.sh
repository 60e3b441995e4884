#!/bin/bash
# Without any Japanese face the game still starts and says, in one line on
# standard error, which font packages to install.
# Usage: no_japanese_font.sh EXECUTABLE   (under with_x.sh)
exe=$1
. "$(dirname "$0")/helpers.sh"
# A fontconfig that knows one empty folder of fonts.
mkdir "$root/fonts"
cat > "$root/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig><dir>$root/fonts</dir><cachedir>$root/cache</cachedir></fontconfig>
CONF
echo NoWelcome > "$root/startup.ini"
FONTCONFIG_FILE="$root/fonts.conf" "$exe" --data-dir "$root" 2>"$root/stderr" &
pid=$!
wait_for "window version" || fail "no main window"
wait_for "[ -s \"$root/stderr\" ]" || fail "nothing on standard error"
expected="tsukimado: no Japanese font found; install fonts-ipafont-gothic and fonts-ipafont-mincho"
[ "$(cat "$root/stderr")" = "$expected" ] || { cat "$root/stderr" >&2; fail "not the one font line"; }
eval "$(xdotool getwindowgeometry --shell "$found")"
click $((X + 630)) $((Y + 12))
wait_end
[ "$(cat "$root/stderr")" = "$expected" ] || fail "more than the one line"
