#!/bin/bash
# The rules guide in the real window: the help button on the title screen
# opens chapter 10 over the main window; the next arrow, the back button
# and a tab change the page; the page arrows blink; the close button hides
# the guide and the help button shows it again. The screenshots are kept.
# Usage: guide_window.sh EXECUTABLE OUTPUT_DIR   (under with_x.sh)
. "$(dirname "$0")/../start_game.sh"

# One xdotool run: the server takes the move before the click. What the
# click changes is awaited by each step.
click() { xdotool mousemove $((X + $1)) $((Y + $2)) click 1; }
# The whole window, and the body of the page (below the arrows, above the
# history buttons) for comparisons that the blinking must not disturb.
shot() {
  import -window root -crop 644x426+$X+$Y +repage "$out/$1.png"
  convert "$out/$1.png" -crop 600x280+20+90 +repage "$out/$1-body.png"
}
differ() { [ "$(compare -metric AE "$out/$1-body.png" "$out/$2-body.png" null: 2>&1)" != "0" ]; }
# Shot $1 again until its body is the same as (or differs from) shot $3,
# for at most about 30 s: a loaded machine may draw a page late. A body
# that differs counts once the next look shows it unchanged, so that a
# page caught while it is being drawn is not taken for the page.
await() {
  for i in $(seq 1 150); do
    shot "$1"
    if [ "$2" = same ]; then
      differ "$1" "$3" || return 0
    elif differ "$1" "$3"; then
      cp "$out/$1-body.png" "$data/drawn-body.png"
      shot "$1"
      [ "$(compare -metric AE "$out/$1-body.png" "$data/drawn-body.png" null: 2>&1)" = "0" ] && return 0
    fi
    sleep 0.2
  done
  return 1
}
# The colour of window pixel (x, y) of a shot as "r g b".
colour() { convert "$out/$1.png" -format "%[fx:int(255*p{$2,$3}.r+0.5)] %[fx:int(255*p{$2,$3}.g+0.5)] %[fx:int(255*p{$2,$3}.b+0.5)]" info:; }
page_blue() { read -r r g b <<< "$(colour "$@")"; [ "$r" -lt 40 ] && [ "$g" -lt 40 ] && [ "$b" -gt 120 ]; }

# The title screen is drawn: its logo brings many colours.
for i in $(seq 1 150); do
  shot title
  [ "$(identify -format %k "$out/title.png")" -gt 200 ] && break
  sleep 0.1
done
page_blue title 620 330 && fail "the title screen already looks like a guide page"

click 577 12            # help
await guide-10-0 differ title
page_blue guide-10-0 620 330 || fail "no guide page after the help button: $(colour guide-10-0 620 330)"
[ "$(colour guide-10-0 300 12)" = "0 0 0" ] || fail "guide caption bar not black"
[ "$(colour guide-10-0 0 200)" = "128 128 128" ] || fail "guide frame"
differ guide-10-0 title || fail "the guide does not cover the title screen"

# The next arrow blinks: within 10 s it shows two forms.
import -window root -crop 12x36+$((X + 532))+$((Y + 35)) +repage "$data/arrow-first.png"
blinks=0
for i in $(seq 1 100); do
  import -window root -crop 12x36+$((X + 532))+$((Y + 35)) +repage "$data/arrow-now.png"
  cmp -s "$data/arrow-first.png" "$data/arrow-now.png" || { blinks=1; break; }
  sleep 0.1
done
[ "$blinks" = 1 ] || fail "the next arrow does not blink"

click 537 50            # next arrow
await guide-10-1 differ guide-10-0 || fail "the next arrow did not turn the page"

click 585 407           # back
await guide-back same guide-10-0 || fail "back did not return to the first page"

click 597 50            # third tab: おいちょかぶ
await guide-30-0 differ guide-10-0 || fail "the tab did not open its chapter"

click 630 12            # close button
await closed differ guide-30-0 || fail "the close button did not hide the guide"

click 577 12            # help again: the title screen's chapter
await guide-again same guide-10-0 || fail "help did not reopen chapter 10"

click 630 12            # hide the guide, then close the program
await hidden differ guide-again || fail "the close button did not hide the guide again"
click 630 12
for i in $(seq 1 150); do
  kill -0 $pid 2>/dev/null || exit 0
  sleep 0.1
done
fail "the program did not end"
