#!/bin/bash
# --demo in the real window for a minute: the computer plays on its own, so
# the picture keeps changing and leaves the title; then Alt+F4 closes the
# program within 6 s.
# Usage: demo_minute.sh EXECUTABLE OUTPUT_DIR   (under with_x.sh)
GAME_ARGS=--demo
. "$(dirname "$0")/../start_game.sh"
OX=$((X + 2)); OY=$((Y + 24))

xdotool mousemove $((OX + 5)) $((OY + 395))
declare -A seen
shots=0
end=$((SECONDS + 60))
while [ $SECONDS -lt $end ]; do
  sleep 5
  kill -0 $pid 2>/dev/null || fail "the demo ended by itself"
  shot="$out/demo-$(printf %02d $shots).png"
  import -window root -crop 640x400+$OX+$OY +repage "$shot"
  seen[$(convert "$shot" -depth 8 rgb:- | md5sum | cut -c1-32)]=1
  shots=$((shots + 1))
done
# A picture at least every 10 s that no other shot showed.
[ ${#seen[@]} -ge 6 ] || fail "the picture changed only ${#seen[@]} times in $shots shots"
# Away from the title: the side panel of a game is out (black under its texts).
left=0
for f in "$out"/demo-*.png; do
  c=$(convert "$f" -format "%[fx:int(255*p{620,322}.r)] %[fx:int(255*p{620,322}.g)]" info:)
  [ "$c" = "0 0" ] && left=1
done
[ $left = 1 ] || fail "the demo never left the title"

xdotool key alt+F4
start=$SECONDS
while kill -0 $pid 2>/dev/null; do
  [ $((SECONDS - start)) -le 6 ] || fail "still running 6 s after Alt+F4"
  sleep 0.1
done
wait $pid || true
exit 0
