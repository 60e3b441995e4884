# Sourced by the scripts that close the real window again and again
# (tests/gui/reliability/close_on_ranking.sh, bench/reliability/
# close_at_random.sh), under with_x.sh.

now_ms() { date +%s%3N; }

# find_main_window PID [READY]: waits (up to 20 s) for the process's visible
# 644x426 window, and for the command READY to succeed when given; sets
# wid, X, Y, WIDTH, HEIGHT; false when the window never came.
find_main_window() {
  local pid=$1 ready=${2:-true} t w geometry
  wid=""
  for t in $(seq 1 400); do
    if $ready; then
      for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
        geometry=$(xdotool getwindowgeometry --shell "$w" 2>/dev/null) || continue
        eval "$geometry"
        if [ "$WIDTH" = 644 ] && [ "$HEIGHT" = 426 ]; then wid=$w; return 0; fi
      done
    fi
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.05
  done
  return 1
}

# close_main_window N: Alt+F4 for an odd N, the caption's close button for
# an even one; sets how.
close_main_window() {
  if [ $(($1 % 2)) = 1 ]; then
    how=alt+F4
    xdotool key alt+F4
  else
    how=button
    xdotool mousemove $((X + 630)) $((Y + 12)) click 1
  fi
}

# wait_for_end PID: waits up to 10 s for the process to end; sets took (ms
# since the call) and ended (1 or 0).
wait_for_end() {
  local from
  from=$(now_ms)
  ended=0
  while [ $(( $(now_ms) - from )) -lt 10000 ]; do
    if ! kill -0 "$1" 2>/dev/null; then ended=1; break; fi
    sleep 0.02
  done
  took=$(( $(now_ms) - from ))
}

# sleep_ms MS
sleep_ms() { sleep "$(printf '%d.%03d' $(($1 / 1000)) $(($1 % 1000)))"; }
