#!/bin/bash
# Closes the real window on the ranking screen COUNT times, at random moments
# of the screen, by Alt+F4 and by the caption's close button in turn, with
# the pointer anywhere over the window; every close must end the process
# within 6 s. Runs under with_x.sh (with or without --wm).
# Usage: close_on_ranking.sh APP COUNT SPEED [SEED]
# APP is ranking_close_app; SPEED its clock speed; the screen lasts about
# 40 s / SPEED. Prints one line per close and a summary; fails on a hang.
set -u
. "$(dirname "$0")/../closing.sh"
app=$1
count=$2
speed=$3
RANDOM=${4:-$$}
screen_ms=$((40000 / speed))
hangs=0
slowest=0
fail() { echo "FAIL: $*" >&2; exit 1; }

for i in $(seq 1 "$count"); do
  data=$(mktemp -d)
  echo NoWelcome > "$data/startup.ini"
  "$app" "$data" "$speed" > "$data/out" 2>"$data/err" & pid=$!
  on_ranking() { grep -q '^ranking$' "$data/out" 2>/dev/null; }
  find_main_window "$pid" on_ranking || { cat "$data/err" >&2; kill -9 "$pid" 2>/dev/null; fail "try $i: no ranking window"; }
  # A random moment of the screen, the pointer at a random place of the
  # window (caption buttons and their tooltips included).
  moment=$(( (RANDOM * 32768 + RANDOM) % screen_ms ))
  xdotool mousemove $((X + RANDOM % 644)) $((Y + RANDOM % 426))
  sleep_ms "$moment"
  close_main_window "$i"
  wait_for_end "$pid"
  state=$(tr '\n' ' ' < "$data/out")
  if [ "$ended" = 1 ] && [ "$took" -le 6000 ]; then
    wait "$pid"
    echo "close $i $how at ${moment} ms: ended in ${took} ms ($state)"
  else
    hangs=$((hangs + 1))
    echo "close $i $how at ${moment} ms: NOT ENDED after ${took} ms ($state)"
    kill -9 "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  fi
  [ "$took" -gt "$slowest" ] && slowest=$took
  rm -rf "$data"
done
echo "closes $count hangs $hangs slowest ${slowest} ms"
[ "$hangs" = 0 ] || fail "$hangs of $count closes did not end the program"
