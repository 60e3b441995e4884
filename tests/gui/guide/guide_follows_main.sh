#!/bin/bash
# Under a window manager: the guide, opened and closed once, then opened
# again after the main window has been dragged by its caption, covers the
# main window where it now stands.
# Usage: guide_follows_main.sh EXECUTABLE OUTPUT_DIR   (under with_x.sh --wm)
. "$(dirname "$0")/../start_game.sh"

where() { xdotool getwindowgeometry --shell "$1" 2>/dev/null | sed -n 's/^\([XY]\)=/\1 /p' | tr '\n' ' '; }
# The visible window whose caption names the guide (xdotool's own name
# search does not match these letters).
guide() {
  for w in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
    [[ "$(xdotool getwindowname "$w" 2>/dev/null)" == *虎の巻* ]] && { echo "$w"; return; }
  done
}
# Waits up to about 30 s (a hang guard) for a command to succeed.
await() { for i in $(seq 1 300); do "$@" && return 0; sleep 0.1; done; return 1; }
guide_shown() { [ -n "$(guide)" ]; }
guide_gone() { [ -z "$(guide)" ]; }
click() { xdotool mousemove $((X + $1)) $((Y + $2)) click 1; }

click 577 12                                   # help
await guide_shown || fail "the help button shows no guide"
click 630 12                                   # the guide's close button
await guide_gone || fail "the guide's close button did not hide it"

# openbox takes over a drag on the caption a moment after the press and
# follows the pointer from then on: the last move is made again until the
# window has come, and only then is the button released.
before=$(where "$wid")
xdotool mousemove $((X + 300)) $((Y + 10)) mousedown 1
xdotool mousemove $((X + 360)) $((Y + 60))
xdotool mousemove $((X + 420)) $((Y + 110))
arrived() {
  [ "$(where "$wid")" = "X $((X + 120)) Y $((Y + 100)) " ] && return 0
  xdotool mousemove $((X + 421)) $((Y + 110)) mousemove $((X + 420)) $((Y + 110))
  return 1
}
await arrived || fail "dragging the caption did not move the main window: it stands at $(where "$wid"), not $before moved by 120, 100"
xdotool mouseup 1
eval "$(xdotool getwindowgeometry --shell "$wid")"
# Until openbox has taken the release it holds the pointer, and a click
# would end up with it. The window sees the pointer again when the help
# button's tooltip (pale yellow below it) shows.
xdotool mousemove $((X + 577)) $((Y + 12))
tooltip() {
  import -window root -crop 80x24+$((X + 537))+$((Y + 30)) +repage "$data/tip.png"
  [ "$(convert "$data/tip.png" -fill black +opaque "#FFFFE8" -fill white -opaque "#FFFFE8" \
        -format "%[fx:int(mean*w*h+0.5)]" info:)" -gt 40 ]
}
await tooltip || fail "no tooltip on the help button after the drag"

click 577 12                                   # help again
await guide_shown || fail "the help button shows no guide after the move"
over() { [ "$(where "$(guide)")" = "$(where "$wid")" ]; }
await over || fail "the guide stands at $(where "$(guide)"), the main window at $(where "$wid")"
import -window root "$out/guide-after-move.png"
