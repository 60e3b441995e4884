#!/bin/bash
# Closes the real program COUNT times at a random moment of its first ten
# seconds on the title screen (startup.ini says NoWelcome: a modal dialog
# disables the main window, as on the desktop the program came from),
# by Alt+F4 and by the caption's close button in turn; each close must end
# the process within 6 s. Runs under tests/gui/with_x.sh.
# Usage: close_at_random.sh TSUKIMADO COUNT [SEED]
set -u
. "$(dirname "$0")/../../tests/gui/closing.sh"
exe=$1
count=$2
RANDOM=${3:-$$}
slow=0
slowest=0
for i in $(seq 1 "$count"); do
  data=$(mktemp -d)
  echo NoWelcome > "$data/startup.ini"
  "$exe" --data-dir "$data" 2>/dev/null & pid=$!
  find_main_window "$pid" || { kill -9 "$pid"; echo "FAIL: try $i: no window" >&2; exit 1; }
  moment=$(( (RANDOM * 32768 + RANDOM) % 10000 ))
  xdotool mousemove $((X + 40 + RANDOM % 560)) $((Y + 40 + RANDOM % 360))
  sleep_ms "$moment"
  close_main_window "$i"
  wait_for_end "$pid"
  if [ "$ended" = 0 ] || [ "$took" -gt 6000 ]; then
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
