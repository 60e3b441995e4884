#!/bin/bash
# Closes the real program COUNT times at a random moment of its first ten
# seconds on the title screen (startup.ini says NoWelcome: a modal dialog
# disables the main window, as on the desktop the program came from),
# by Alt+F4 and by the caption's close button in turn; each close must end
# the process within 6 s. Runs under tests/gui/with_x.sh.
# Usage: close_at_random.sh TSUKIMADO COUNT [SEED]
set -u
exe=$1
count=$2
RANDOM=${3:-$$}
slow=0
slowest=0
now_ms() { date +%s%3N; }
for i in $(seq 1 "$count"); do
  data=$(mktemp -d)
  echo NoWelcome > "$data/startup.ini"
  "$exe" --data-dir "$data" 2>/dev/null & pid=$!
  wid=""
  for t in $(seq 1 400); do
    for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
      geometry=$(xdotool getwindowgeometry --shell "$w" 2>/dev/null) || continue
      eval "$geometry"
      if [ "$WIDTH" = 644 ] && [ "$HEIGHT" = 426 ]; then wid=$w; break 2; fi
    done
    sleep 0.05
  done
  [ -n "$wid" ] || { kill -9 "$pid"; echo "FAIL: try $i: no window" >&2; exit 1; }
  moment=$(( (RANDOM * 32768 + RANDOM) % 10000 ))
  xdotool mousemove $((X + 40 + RANDOM % 560)) $((Y + 40 + RANDOM % 360))
  sleep "$(printf '%d.%03d' $((moment / 1000)) $((moment % 1000)))"
  if [ $((i % 2)) = 1 ]; then
    how=alt+F4
    xdotool key alt+F4
  else
    how=button
    xdotool mousemove $((X + 630)) $((Y + 12)) click 1
  fi
  from=$(now_ms)
  while kill -0 "$pid" 2>/dev/null && [ $(( $(now_ms) - from )) -lt 10000 ]; do sleep 0.02; done
  took=$(( $(now_ms) - from ))
  if kill -0 "$pid" 2>/dev/null || [ "$took" -gt 6000 ]; then
    slow=$((slow + 1))
    echo "close $i $how at ${moment} ms: not ended within 6 s (${took} ms)"
    kill -9 "$pid" 2>/dev/null
  else
    echo "close $i $how at ${moment} ms: ended in ${took} ms"
  fi
  wait "$pid" 2>/dev/null
  [ "$took" -gt "$slowest" ] && slowest=$took
  rm -rf "$data"
done
echo "closes $count over-6-s $slow slowest ${slowest} ms"
[ "$slow" = 0 ]
