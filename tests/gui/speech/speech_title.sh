#!/bin/bash
# --speech in the real window with a stand-in for the speech service: the
# title's choices are heard, key 2 and then A choose おいちょかぶ, and the
# confirmation and the lot's prompt with its keys are heard in turn.
# Usage: speech_title.sh EXECUTABLE OUTPUT_DIR   (under with_x.sh)
here=$(dirname "$0")
work=$(mktemp -d)
sock="$work/speechd.sock"
heard="$work/heard.txt"
python3 "$here/ssip_standin.py" "$sock" "$heard" & standin=$!
for i in $(seq 1 100); do [ -S "$sock" ] && break; sleep 0.1; done
export SPEECHD_ADDRESS="unix_socket:$sock"
GAME_ARGS="--speech --lang ja"
. "$here/../start_game.sh"
trap 'kill $pid $standin 2>/dev/null; rm -rf "$data" "$work"' EXIT
[ -S "$sock" ] || fail "the stand-in did not start"
OX=$((X + 2)); OY=$((Y + 24))

# Waits up to 30 s (a loaded machine) for a heard line starting with $1.
hear() {
  local end=$((SECONDS + 30))
  while [ $SECONDS -lt $end ]; do
    grep -q "^$1" "$heard" 2>/dev/null && return 0
    sleep 0.2
  done
  echo "heard:" >&2; cat "$heard" >&2
  return 1
}

hear "どうぞ御選び下さい、 お相手致しましょう。 1, きんご; 2, おいちょかぶ; 3, 指込" || fail "no title choices"
# Keys go to the window under the pointer: a corner of the play area, on no button.
xdotool mousemove $((OX + 5)) $((OY + 395))
xdotool key 2
hear "おいちょかぶ を始めますが、 良ろしいですか。 A, 真; B, 為" || fail "no confirmation"
xdotool key a
hear "親(胴前)を決めますので一枚引いてください。 1, 1枚目; 2, 2枚目;" || fail "no lot prompt"
# S repeats the scoreboard.
xdotool key s
hear "貴方 100点、銀次 100点、お京さん 100点、弥平 100点$" || fail "no scoreboard"
cp "$heard" "$out/heard.txt"
exit 0
