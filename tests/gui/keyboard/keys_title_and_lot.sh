#!/bin/bash
# The title and the first decision of Oicho-Kabu played by keys in the real
# window: Tab shows the focus ring on the first name, 2 chooses おいちょかぶ,
# Return answers A, the ring comes along to the first lot card, Right moves
# it to the second and Return draws that card.
# Usage: keys_title_and_lot.sh EXECUTABLE OUTPUT_DIR   (under with_x.sh)
. "$(dirname "$0")/../start_game.sh"
OX=$((X + 2)); OY=$((Y + 24))

. "$(dirname "$0")/../looks.sh"
ring() { [ "$(at "$1")" = "255 214 0" ]; }
key() { xdotool key "$1"; }

# Keys go to the window under the pointer: a corner of the play area, on no button.
xdotool mousemove $((OX + 5)) $((OY + 395))
await 30 coloured 240,70 || fail "no title logo"
await 30 invited - || fail "no invitation under the names"
keep 01-title
ring 193,157 && fail "a ring before any key"
# The ring: 3 pixels, 2 outside the button of きんご at (196, 160). A key in
# the moment before the names wait for one is dropped: Tab again only when
# no ring has come long after.
shown=0
for i in $(seq 1 3); do
  key Tab
  if await 15 ring 193,157; then shown=1; break; fi
  ring 270,157 && break
done
[ $shown = 1 ] || fail "Tab shows no ring on the first name"
keep 02-title-ring
key Right
await 15 ring 270,157 || fail "Right does not move the ring to おいちょかぶ"
key 2
await 15 coloured 286,272 || fail "2 does not ask for おいちょかぶ"
# Round the round A at (270, 264): its left side, 17 pixels from the centre.
await 15 ring 268,280 || fail "the ring is not on A"
keep 03-confirmation-ring
key Return
# The lot: eight backs; the ring comes along to the first.
await 15 ring 20,172 || fail "no ring on the first lot card"
keep 04-lot-ring
key Right
await 15 ring 72,172 || fail "Right does not move the ring to the second card"
key Return
await 15 whitish 82,182 || fail "Return does not draw the second card"
keep 05-lot-drawn
ring 72,172 && fail "the ring stays after the choice"
exit 0
