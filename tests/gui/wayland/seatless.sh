#!/bin/bash
# A compositor without a seat (weston's headless backend), which SDL's
# Wayland video does not survive, is no display: the game says it cannot
# open one and ends with status 1, whether it chose Wayland itself (no
# DISPLAY) or was told to (SDL_VIDEODRIVER=wayland).
# Usage: seatless.sh EXECUTABLE   (under with_x.sh, whose DISPLAY it hides)
set -u
exe=$1
data=$(mktemp -d)
run=$(mktemp -d)  # the compositor's runtime folder (mode 0700)
wpid=""
trap 'kill $wpid 2>/dev/null; rm -rf "$data" "$run"' EXIT
printf 'NoWelcome\n' > "$data/startup.ini"
fail() { echo "FAIL: $*" >&2; exit 1; }

export XDG_RUNTIME_DIR=$run
socket=tsukimado-seatless
weston --backend=headless-backend.so --socket=$socket --idle-time=0 --no-config > "$run/weston.log" 2>&1 & wpid=$!
for i in $(seq 1 400); do
  [ -S "$run/$socket" ] && break
  kill -0 $wpid 2>/dev/null || break
  sleep 0.05
done
[ -S "$run/$socket" ] || { cat "$run/weston.log" >&2; fail "weston did not start"; }

for how in "" "SDL_VIDEODRIVER=wayland"; do
  # timeout only guards against a hang: the answer comes at once.
  # shellcheck disable=SC2086
  env -u DISPLAY -u SDL_VIDEODRIVER WAYLAND_DISPLAY=$socket $how timeout 30 "$exe" --data-dir "$data" \
    > "$data/out" 2> "$data/err"
  status=$?
  [ "$status" = 1 ] || fail "${how:-no SDL_VIDEODRIVER}: status $status, not 1 ($(cat "$data/err"))"
  grep -q "cannot open the display" "$data/err" || fail "${how:-no SDL_VIDEODRIVER}: no line says why"
  [ "$(wc -l < "$data/err")" = 1 ] || fail "${how:-no SDL_VIDEODRIVER}: more than one line: $(cat "$data/err")"
done
echo "no seat, no display: ok"
