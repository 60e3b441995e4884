#!/bin/bash
# Closes the real window on the ranking screen COUNT times, at random moments
# of the screen, by Alt+F4 and by the caption's close button in turn, with
# the pointer anywhere over the window; every close must end the process
# within 6 s. Runs under with_x.sh (with or without --wm).
# Usage: close_on_ranking.sh APP COUNT SPEED [SEED]
# APP is ranking_close_app; SPEED its clock speed; the screen lasts about
# 40 s / SPEED. Prints one line per close and a summary; fails on a hang.
set -u
app=$1
count=$2
speed=$3
RANDOM=${4:-$$}
screen_ms=$((40000 / speed))
hangs=0
slowest=0
fail() { echo "FAIL: $*" >&2; exit 1; }
now_ms() { date +%s%3N; }

for i in $(seq 1 "$count"); do
  data=$(mktemp -d)
  echo NoWelcome > "$data/startup.ini"
  "$app" "$data" "$speed" > "$data/out" 2>"$data/err" & pid=$!
  # Wait for the screen and the main window.
  wid=""
  for t in $(seq 1 400); do
    if grep -q '^ranking$' "$data/out" 2>/dev/null; then
      for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
        geometry=$(xdotool getwindowgeometry --shell "$w" 2>/dev/null) || continue
        eval "$geometry"
        if [ "$WIDTH" = 644 ] && [ "$HEIGHT" = 426 ]; then wid=$w; break 2; fi
      done
    fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  [ -n "$wid" ] || { cat "$data/err" >&2; kill -9 "$pid" 2>/dev/null; fail "try $i: no ranking window"; }
  # A random moment of the screen, the pointer at a random place of the
  # window (caption buttons and their tooltips included).
  moment=$((RANDOM * 32768 + RANDOM))
  moment=$((moment % screen_ms))
  px=$((X + RANDOM % 644)); py=$((Y + RANDOM % 426))
  xdotool mousemove "$px" "$py"
  sleep "$(printf '%d.%03d' $((moment / 1000)) $((moment % 1000)))"
  if [ $((i % 2)) = 1 ]; then
    how=alt+F4
    xdotool key alt+F4
  else
    how=button
    xdotool mousemove $((X + 630)) $((Y + 12))
    xdotool click 1
  fi
  from=$(now_ms)
  ended=0
  while [ $(( $(now_ms) - from )) -lt 10000 ]; do
    if ! kill -0 "$pid" 2>/dev/null; then ended=1; break; fi
    sleep 0.02
  done
  took=$(( $(now_ms) - from ))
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
