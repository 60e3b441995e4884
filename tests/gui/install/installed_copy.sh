#!/bin/bash
# An installed copy as a player gets it: `cmake --install` into a DESTDIR
# (its folder named with a quote and a trailing space, which the program
# must use exactly), the installed executable started with HOME and the XDG
# folders in a fresh home. The title appears with the installed sounds
# loaded, the welcome box writes startup.ini, mode 0644, under the XDG
# config folder and unticking removes it, and nothing in the install tree
# changes.
# Usage: installed_copy.sh BUILD_DIR   (under with_x.sh)
build=$1
. "$(dirname "$0")/helpers.sh"

dest="$root/de\"st dir "
DESTDIR="$dest" cmake --install "$build" --prefix /usr >/dev/null
exe="$dest/usr/bin/tsukimado"
[ -x "$exe" ] || fail "no installed executable"
tree() { (cd "$dest" && find . -printf '%p %y %s %m %T@\n' | sort); }
tree > "$root/before"

home="$root/home"
mkdir "$home"
export HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config"
ini="$XDG_CONFIG_HOME/tsukimado/startup.ini"
# The trace shows which files the program itself opened.
strace -f -qq -e trace=openat -e status=successful -o "$root/trace" "$exe" 2>"$root/stderr" &
pid=$!

wait_for "window version" || fail "no main window"
main=$found
wait_for "window ようこそ" || fail "no welcome dialog"
welcome=$found
for n in 01 02 03 04 06 07 08 10 11 12 13; do
  grep -q "usr/bin/../share/tsukimado/Data/Sound$n.mp3" "$root/trace" || fail "Sound$n.mp3 not loaded from the install tree"
done

geometry=$(xdotool getwindowgeometry --shell "$welcome")
eval "$geometry"
# The check box: content (58, 358) inside the 1-pixel border and 22-pixel title.
click $((X + 1 + 63)) $((Y + 22 + 368))
wait_for "[ \"\$(cat \"$ini\" 2>/dev/null)\" = NoWelcome ]" || fail "ticking wrote no startup.ini under XDG_CONFIG_HOME"
[ "$(stat -c %a "$ini")" = 644 ] || fail "startup.ini is mode $(stat -c %a "$ini"), not 644"
[ "$(stat -c %a "$XDG_CONFIG_HOME/tsukimado")" = 700 ] || fail "the config folder is not mode 700"
click $((X + 1 + 63)) $((Y + 22 + 368))
wait_for "[ ! -e \"$ini\" ]" || fail "unticking left startup.ini"

# The close button of the dialog, then the main window's.
click $((X + 1 + 446)) $((Y + 22 + 369))
wait_for "! window ようこそ" || fail "the dialog did not close"
eval "$(xdotool getwindowgeometry --shell "$main")"
click $((X + 630)) $((Y + 12))
wait_end

tree > "$root/after"
diff "$root/before" "$root/after" >&2 || fail "the install tree changed"
[ ! -s "$root/stderr" ] || { cat "$root/stderr" >&2; fail "the program printed on standard error"; }
echo "installed copy: sounds from the install tree, startup.ini under $XDG_CONFIG_HOME/tsukimado"
