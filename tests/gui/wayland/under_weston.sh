#!/bin/bash
# The game under a Wayland compositor, through SDL's Wayland video and with
# no X display of its own: weston runs in the X server of with_x.sh (its
# x11 backend, whose seat is that server's keyboard and pointer, so
# xdotool's clicks on weston's window reach the game, and the root window's
# screenshots show what weston composes). The title is drawn, the caption's
# icon opens the system menu and Escape closes it, a click on おいちょかぶ
# begins the game (its confirmation shows), and the caption's close button
# ends the program with status 0 within 6 s.
# Usage: under_weston.sh EXECUTABLE OUTPUT_DIR   (under with_x.sh)
set -u
exe=$1
out=$2
mkdir -p "$out"
rm -f "$out"/*.png
data=$(mktemp -d)  # the game's data folder, and the screenshots' scratch
run=$(mktemp -d)   # the compositor's runtime folder (mode 0700)
pid=""
wpid=""
trap 'kill $pid $wpid 2>/dev/null; rm -rf "$data" "$run"' EXIT
printf 'NoWelcome\n' > "$data/startup.ini"

fail() {
  echo "FAIL: $*" >&2
  echo "--- weston:" >&2
  cat "$run/weston.log" >&2
  exit 1
}

export XDG_RUNTIME_DIR=$run
socket=tsukimado-test
# --debug lets weston-debug print the scene graph: where weston put the
# game's windows (it places them itself).
weston --backend=x11-backend.so --width=1024 --height=768 --socket=$socket --idle-time=0 --no-config --debug \
  > "$run/weston.log" 2>&1 & wpid=$!
for i in $(seq 1 400); do
  [ -S "$run/$socket" ] && break
  kill -0 $wpid 2>/dev/null || break
  sleep 0.05
done
[ -S "$run/$socket" ] || fail "weston did not start"
# Weston's output in the X server: its window's corner on the root window.
geometry=$(xwininfo -name "Weston Compositor - screen0" 2>/dev/null) || fail "no weston window in the X server"
WX=$(sed -n 's/.*Absolute upper-left X: *//p' <<< "$geometry")
WY=$(sed -n 's/.*Absolute upper-left Y: *//p' <<< "$geometry")
# Weston's x11 backend moves its pointer by the X pointer's steps, not to
# its place. Pushed against the top left corner from the far one, the two
# meet there, and stay together while the X pointer stays inside.
xdotool mousemove $((WX + 1023)) $((WY + 767)) mousemove $WX $WY

env -u DISPLAY WAYLAND_DISPLAY=$socket SDL_VIDEODRIVER=wayland "$exe" --data-dir "$data" & pid=$!

# The main window: the mapped toplevel of tsukimado with the version in
# its title and the main window's size.
main_window() {
  WAYLAND_DISPLAY=$socket weston-debug scene-graph 2>/dev/null | awk '
    /top-level window .*version.* of tsukimado/ { want = 1; next }
    want && /position:/ {
      gsub(/[(),]/, " "); print $2, $3, $5 - $2, $6 - $3; exit
    }'
}
X=""
for i in $(seq 1 300); do
  read -r x y w h <<< "$(main_window)"
  if [ "${w:-}" = 644 ] && [ "${h:-}" = 426 ]; then X=$((WX + x)); Y=$((WY + y)); break; fi
  kill -0 $pid 2>/dev/null || fail "the game ended before its window showed"
  sleep 0.1
done
[ -n "$X" ] || fail "no main window in weston's scene"
OX=$((X + 2)); OY=$((Y + 24))

. "$(dirname "$0")/../looks.sh"
# In the red of the confirmation's round A (the cloth around it is blue).
red() { local r g b; read -r r g b <<< "$(at "$1")"; [ $r -gt 150 ] && [ $g -lt 110 ] && [ $b -lt 110 ]; }
click() { xdotool mousemove $((OX + $1 - 40)) $((OY + $2 - 30)) mousemove $((OX + $1)) $((OY + $2)) click 1; }

await 30 coloured 240,70 || fail "no title logo"
await 30 invited - || fail "no invitation under the names"
keep 01-title
red 277,283 && fail "the confirmation shows before any click"
# The caption's icon opens the system menu over the window (its grey body
# over the cloth at 298,276), and Escape closes it again.
whitish 298,276 && fail "a menu before any click"
xdotool mousemove $((X + 10)) $((Y + 12)) click 1
await 15 whitish 298,276 || fail "the caption's icon opens no system menu"
keep 02-system-menu
xdotool key Escape
for i in $(seq 1 75); do grab; whitish 298,276 || break; sleep 0.2; done
whitish 298,276 && fail "Escape does not close the system menu"
# A click in the moment before the names wait for one is dropped by design:
# clicked again only when the confirmation has not shown long after.
for try in 1 2 3; do
  click 318 169
  await 15 red 277,283 && break
done
keep 03-confirmation
red 277,283 || fail "a click on おいちょかぶ does not ask for it"

# The caption's close button.
xdotool mousemove $((X + 630)) $((Y + 12)) click 1
from=$SECONDS
status=""
while [ $((SECONDS - from)) -lt 8 ]; do
  if ! kill -0 $pid 2>/dev/null; then wait $pid; status=$?; break; fi
  sleep 0.05
done
[ -n "$status" ] || fail "still running 8 s after the close button"
[ $((SECONDS - from)) -le 6 ] || fail "ended only $((SECONDS - from)) s after the close button"
[ "$status" = 0 ] || fail "ended with status $status"
pid=""
echo "title, click and close under weston: ok"
