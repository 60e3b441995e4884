#!/bin/bash
# A seed replays in the real window: Oicho-Kabu's first deal from --seed 77,
# played by keys twice with the same answers, once at the normal pace with
# pauses before each answer and the pointer moving over the play area, once
# at the fast pace answering at once, deals the same four box cards onto the
# same cloth.
# Usage: replay_seed.sh EXECUTABLE OUTPUT_DIR   (under with_x.sh)
set -u
exe=$1
shots=$2
mkdir -p "$shots"
rm -f "$shots"/*.png

# One run: STARTUP_WORDS, then "slow" or "fast"; leaves the box cards in
# $shots/boxes-MODE.png and the table in $shots/table-MODE.png.
play() (
  STARTUP_WORDS=$1 GAME_ARGS="--seed 77"
  mode=$2
  set -- "$exe" "$shots/$mode"
  . "$(dirname "$0")/../start_game.sh"
  OX=$((X + 2)); OY=$((Y + 24))
  . "$(dirname "$0")/../looks.sh"
  # Before each answer of the slow run: a pause, and the pointer over the
  # play area (the keys go to the window under it).
  dawdle() {
    [ "$mode" = slow ] || return 0
    for p in "300 100" "120 330" "500 60" "5 395"; do
      set -- $p
      xdotool mousemove $((OX + $1)) $((OY + $2))
      sleep 0.4
    done
  }
  # A key, again while what it leads to has not come (a key in the moment
  # before its wait opens is dropped).
  answer() {
    local key=$1 test=$2 point=$3 i
    for i in 1 2 3; do
      dawdle
      xdotool key "$key"
      await 15 "$test" "$point" && return 0
    done
    return 1
  }
  # Every box's first card is shown (face up, either way round).
  box_cards() {
    local k
    for k in 0 1 2 3; do
      whitish $((70 + 100 * k)),165 || whitish $((70 + 100 * k)),233 || return 1
    done
  }
  xdotool mousemove $((OX + 5)) $((OY + 395))
  await 30 invited - || fail "no invitation under the names"
  answer 2 coloured 286,272 || fail "2 does not ask for おいちょかぶ"
  answer 1 whitish 30,182 || fail "1 draws no lot card"
  # Once dealt, the box cards stand still until the player has staked.
  await 60 box_cards - || fail "the box cards are not dealt"
  xdotool mousemove $((OX + 5)) $((OY + 395))
  last=""
  end=$((SECONDS + 60))
  while [ $SECONDS -lt $end ]; do
    grab
    box_cards - || continue
    now=$(convert "$cur" -crop 360x82+58+158 +repage -format "%#" info:)
    [ "$now" = "$last" ] && break
    last=$now
    sleep 1.5
  done
  [ $SECONDS -lt $end ] || fail "the box cards do not stand still"
  convert "$cur" -crop 360x82+58+158 +repage "$shots/boxes-$mode.png"
  cp "$cur" "$shots/table-$mode.png"
  exit 0
)

play NoWelcome slow || exit 1
play 'NoWelcome\nFastPace' fast || exit 1
a=$(convert "$shots/boxes-slow.png" -format "%#" info:) || exit 1
b=$(convert "$shots/boxes-fast.png" -format "%#" info:) || exit 1
[ -n "$a" ] && [ "$a" = "$b" ] || { echo "FAIL: the replayed deal shows other cards" >&2; exit 1; }
echo "the same box cards at both paces"
exit 0
