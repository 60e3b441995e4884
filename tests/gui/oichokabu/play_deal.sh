#!/bin/bash
# Plays the first deal of Oicho-Kabu in the real window: the title, the
# confirmation, the first-dealer lot, then every prompt of the deal as it
# comes (a box, the end of the raise, the first card's choice, the
# third-card answer, the dealer's menu, each "次へ"), until the table is
# cleared for the second deal. Each step is checked on a screenshot before
# its click, and the screenshots are kept in the output folder.
# Usage: play_deal.sh EXECUTABLE OUTPUT_DIR   (under with_x.sh)
. "$(dirname "$0")/../start_game.sh"
# The play area lies at (2, 24) in the window.
OX=$((X + 2)); OY=$((Y + 24))

cur=$(mktemp --suffix=.png -p "$data")
grab() { import -window root -crop 640x400+$OX+$OY +repage "$cur"; }
keep() { cp "$cur" "$out/$1.png"; }
# Reads the colours of board points of the last grab into rgb["x,y"].
declare -A rgb
look() {
  local f="" p r g b
  for p in "$@"; do f="$f$p %[fx:int(255*p{$p}.r+0.5)] %[fx:int(255*p{$p}.g+0.5)] %[fx:int(255*p{$p}.b+0.5)]\n"; done
  rgb=()
  while read -r p r g b; do rgb[$p]="$r $g $b"; done < <(convert "$cur" -format "$f" info:)
}
# Any of the points coloured (bright and far from grey), all of them near
# white (a card's header), all of them dark.
coloured() {
  local p r g b mx mn
  for p in "$@"; do
    read -r r g b <<< "${rgb[$p]}"
    mx=$r; mn=$r
    for c in $g $b; do [ $c -gt $mx ] && mx=$c; [ $c -lt $mn ] && mn=$c; done
    [ $mx -gt 120 ] && [ $((mx - mn)) -gt 60 ] && return 0
  done
  return 1
}
whitish() {
  local p r g b
  for p in "$@"; do read -r r g b <<< "${rgb[$p]}"; [ $r -ge 190 ] && [ $g -ge 190 ] && [ $b -ge 170 ] || return 1; done
}
dark() {
  local p r g b
  for p in "$@"; do read -r r g b <<< "${rgb[$p]}"; [ $r -lt 50 ] && [ $g -lt 50 ] && [ $b -lt 50 ] || return 1; done
}
# Any of the points in a blinking button's red or blue (not the cream or
# gold of the panel's texts).
button() {
  local p r g b
  for p in "$@"; do
    read -r r g b <<< "${rgb[$p]}"
    [ $r -gt 150 ] && [ $g -lt 110 ] && [ $b -lt 110 ] && return 0
    [ $b -gt 150 ] && [ $r -lt 110 ] && return 0
  done
  return 1
}
# Any of the points in a coin's gold.
gold() {
  local p r g b
  for p in "$@"; do read -r r g b <<< "${rgb[$p]}"; [ $r -gt 180 ] && [ $g -gt 120 ] && [ $((r - b)) -gt 100 ] && return 0; done
  return 1
}
click() {
  xdotool mousemove $((OX + $1 - 40)) $((OY + $2 - 30)) mousemove $((OX + $1)) $((OY + $2)) click 1
}
# The invitation under the title's names is written (in its yellow): the
# names are buttons now, or will be the moment after. Only the fully inked
# pixels have the exact yellow: the English lines have about 30 of them.
invited() {
  [ "$(convert "$cur" -crop 252x58+198+200 -fill black +opaque "#F0E000" -fill white -opaque "#F0E000" \
        -format "%[fx:int(mean*w*h+0.5)]" info:)" -gt 20 ]
}
# Waits up to $1 seconds for the test $2 to hold for the points (a generous
# deadline: a loaded machine may draw late).
await_look() {
  local end=$((SECONDS + $1)) test=$2; shift 2
  while [ $SECONDS -lt $end ]; do grab; look "$@"; $test "$@" && return 0; sleep 0.2; done
  return 1
}

# The title, then おいちょかぶ in its menu: the confirmation's A blinks.
await_look 30 coloured 240,70 300,90 || fail "no title logo"
await_look 30 invited || fail "no invitation under the names"
keep 01-title
# A click in the moment before a choice opens is dropped by design: the
# clicks below are repeated when what they lead to has not shown long after.
for try in 1 2 3; do
  click 318 169
  await_look 15 coloured 280,268 286,272 292,276 && break
done
coloured 280,268 286,272 292,276 || fail "the confirmation's A does not show"
keep 02-confirmation
# A blinks while its choice is open: once it has changed, a click counts.
lit="${rgb[280,268]}/${rgb[286,272]}/${rgb[292,276]}"
a_changed() { [ "${rgb[280,268]}/${rgb[286,272]}/${rgb[292,276]}" != "$lit" ]; }
await_look 15 a_changed 280,268 286,272 292,276 || fail "the confirmation's A does not blink"
click 286 280

# The lot: eight backs in a row; the first one is the human's.
for try in $(seq 1 10); do
  click 47 215
  await_look 10 whitish 30,182 60,182 && break
done
keep 04-lot-drawn
whitish 30,182 60,182 || fail "the human's lot card is not turned"

# The deal. Box cards show while it runs; once they have been seen and
# the table is clear again, the first deal is over.
seen_cards=0; steps=0; n=5
end=$((SECONDS + 240))
upright_card="165,165 200,165"  # the header of box 1's first card, face up
inverted_card="165,233 200,233" # and upside down (the human deals)
panel_out="476,322 620,322 620,150"
human_deals="474,87 478,91 482,95"                 # the dealer's marker by 貴方
# The rims of the blinking buttons at x 486 (y 192 to 218, centres 208 to
# 234) and of the one under "次へ", "終了" and "了解" (centre 544, 316).
answer="490,208 514,208 490,214 514,214 490,222 514,222 490,234 514,234"
next="532,316 556,316 544,304 544,328"
coin="44,300 56,288 68,300"                        # the human's coin on box 0
box0_card="65,165 100,165"                         # box 0's first card, face up
stake_prompt="500,275 560,275"                     # black under the stake prompt's lines
while [ $SECONDS -lt $end ]; do
  grab
  look $upright_card $inverted_card $panel_out $human_deals $answer $next $coin $box0_card $stake_prompt
  if whitish $upright_card || whitish $inverted_card; then
    seen_cards=1
  elif [ $seen_cards = 1 ]; then
    break
  fi
  step=""
  if dark $panel_out && button $answer; then step=answer; at="502 222"
  elif dark $panel_out && button $next; then step=next; at="544 316"
  elif [ $steps = 0 ] && whitish $box0_card && dark $panel_out $stake_prompt && ! coloured $human_deals; then
    step=box; at="83 219"  # a computer deals; its first question is the box: box 0
  fi
  if [ -n "$step" ]; then
    keep "$(printf %02d $n)-$step"; n=$((n + 1)); steps=$((steps + 1))
    click $at
    if [ $step = box ]; then
      # The human's coin lands on box 0 and "終了" blinks for the raise.
      # (A click in the moment before the choice opens is not counted: again.)
      await_look 15 gold $coin || { click $at; await_look 15 gold $coin; } || fail "no coin on the chosen box"
      keep "$(printf %02d $n)-staked"; n=$((n + 1))
    fi
    sleep 0.3
  else
    # Odd pauses, so that the looks do not keep meeting the same blink phase.
    sleep 0.$((RANDOM % 4 + 1))
  fi
  kill -0 $pid 2>/dev/null || fail "the program ended during the deal"
done
[ $seen_cards = 1 ] || fail "no box cards were dealt"
[ $SECONDS -lt $end ] || fail "the first deal did not end"
grab; keep "$(printf %02d $n)-second-deal"
ls "$out" | grep -q -- -next || fail "no settlement was clicked on"
ls "$out" | grep -q -- -answer || fail "no prompt was answered"
echo "first deal played in $steps steps"

# Alt+F4 closes the window with a game running; the program ends cleanly.
xdotool mousemove $((OX + 230)) $((OY + 380)) key alt+F4
for i in $(seq 1 100); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
kill -0 $pid 2>/dev/null && fail "the program did not end after Alt+F4"
wait $pid; rc=$?
[ $rc = 0 ] || fail "exit status $rc"
exit 0
