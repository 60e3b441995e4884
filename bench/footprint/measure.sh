#!/bin/sh
# The real program's footprint against a bare SDL2 window (its floor, built
# here from BareWindow.cpp), measured from outside by footprint_probe under a
# private Xvfb with SDL's dummy audio driver (both open a device):
#
#   bench/footprint/measure.sh BUILD_DIR [TSUKIMADO...]
#
# It measures start-up to the drawn title, resident memory and threads at the
# title, idle CPU and wake-ups at the title and while its buttons blink, and
# the latency of a click to the screen's change. The floors: "bare" is one
# window on SDL's default window surface (on X11 an OpenGL texture) and an
# open audio device, nothing playing; "soft" the same on SDL's plain
# software surface, the game's path, the floor of start-up, memory, threads
# and clicks; "loop" is soft with a sound looping on the mixer, as the
# title's music does, and a band blinking every 500 ms after a click, the
# floor of the idle and blinking figures.
#
# BUILD_DIR holds bench/footprint/{bare_window,footprint_probe} (a Release
# build is best). Each TSUKIMADO (default BUILD_DIR/app/tsukimado; give two
# to compare a before and an after) is measured ROUNDS times (default 3),
# interleaved with the floors; the medians are printed with their ratios to
# their floor's (soft or loop) and to bare's, then the threads and, per thread, the median CPU and
# wake-ups. DISPLAY_NUMBER (default 61) picks the display, IDLE_SECONDS
# (default 10) each idle measure, CLICKS (default 20) the clicks,
# STARTUP_WORDS (default NoWelcome) the game's startup.ini ("NoWelcome
# NoSound": with the sound switched off).
set -eu
build=$(cd "$1" && pwd)
shift
[ "$#" -gt 0 ] || set -- "$build/app/tsukimado"
probe=$build/bench/footprint/footprint_probe
bare=$build/bench/footprint/bare_window
rounds=${ROUNDS:-3}
idle=${IDLE_SECONDS:-10}
clicks=${CLICKS:-20}
work=$(mktemp -d)
Xvfb ":${DISPLAY_NUMBER:-61}" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
export DISPLAY=":${DISPLAY_NUMBER:-61}" SDL_AUDIODRIVER=dummy
# The same title on every date: no New Year picture in the way.
export TSUKIMADO_TODAY="${TSUKIMADO_TODAY:-2026-06-15}"
for i in $(seq 1 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
echo "${STARTUP_WORDS:-NoWelcome}" >"$work/startup.ini"

# Title screen: the Oicho-Kabu menu item shows the blinking answer buttons;
# B goes back. Window pixels (the play area lies at 2,24).
run() {  # name program...
  name=$1
  shift
  if [ "$name" = bare ]; then
    "$probe" --idle "$idle" --clicks "$clicks" 300,220 --watch 200,200,450,240 -- "$@"
  elif [ "$name" = soft ]; then
    "$probe" --idle "$idle" --clicks "$clicks" 300,220 --watch 200,200,450,240 -- "$@" --software
  elif [ "$name" = loop ]; then
    "$probe" --idle "$idle" --blink-click 300,220 -- "$@" --software --loop
  else
    "$probe" --idle "$idle" --blink-click 320,193 --clicks "$clicks" 368,304 320,193 \
      --watch 232,232,452,280 -- "$@" --data-dir "$work"
  fi >>"$work/$name.txt"
}

for r in $(seq 1 "$rounds"); do
  run bare "$bare"
  run soft "$bare"
  run loop "$bare"
  n=0
  for exe in "$@"; do
    n=$((n + 1))
    run "program$n" "$exe"
  done
done

median() {  # file key
  awk -v k="$2" '$1 == k { v[n++] = $2 } END {
    if (!n) { print "-"; exit }
    for (i = 0; i < n; i++) for (j = i + 1; j < n; j++) if (v[j] < v[i]) { t = v[i]; v[i] = v[j]; v[j] = t }
    print v[int(n / 2)] }' "$1"
}

# Idle and blinking against the looping floor, the rest against soft.
floor_of() {
  case $1 in idle_* | blink_*) echo loop ;; *) echo soft ;; esac
}
ratio() {  # value floor
  awk -v a="$1" -v b="$2" 'BEGIN { if (b == "-" || a == "-" || b + 0 == 0) print "-"; else printf "%.2f", a / b }'
}

keys="startup_ms rss_kb threads idle_cpu_percent idle_wakeups_per_s blink_cpu_percent blink_wakeups_per_s click_median_ms click_p90_ms"
printf '%-20s %9s %9s %9s' measure bare soft loop
n=0
for exe in "$@"; do n=$((n + 1)); printf ' %9s %7s %7s' "program$n" /floor /bare; done
echo
for k in $keys; do
  f=$(median "$work/$(floor_of "$k").txt" "$k")
  b=$(median "$work/bare.txt" "$k")
  printf '%-20s %9s %9s %9s' "$k" "$b" "$(median "$work/soft.txt" "$k")" "$(median "$work/loop.txt" "$k")"
  n=0
  for exe in "$@"; do
    n=$((n + 1))
    v=$(median "$work/program$n.txt" "$k")
    printf ' %9s %7s %7s' "$v" "$(ratio "$v" "$f")" "$(ratio "$v" "$b")"
  done
  echo
done
echo "(/floor: idle_* and blink_* to loop, the rest to soft)"
n=0
for exe in "$@"; do n=$((n + 1)); echo "program$n: $exe"; done
echo "threads at rest (last round):"
for f in "$work"/*.txt; do
  echo "  $(basename "$f" .txt):$(awk '$1 == "thread_names" { $1 = ""; l = $0 } END { print l }' "$f")"
done
echo "where the CPU and wake-ups come from (medians over the rounds, per thread name):"
for f in "$work"/*.txt; do
  echo "  $(basename "$f" .txt):"
  awk '$1 ~ /_thread$/ {
      k = $1 " " $2; split($3, c, "="); split($4, w, "=")
      n[k]++; cpu[k, n[k]] = c[2]; wake[k, n[k]] = w[2] }
    function med(a, k, m,   i, j, t, v) {
      for (i = 1; i <= m; i++) v[i] = a[k, i]
      for (i = 1; i <= m; i++) for (j = i + 1; j <= m; j++) if (v[j] < v[i]) { t = v[i]; v[i] = v[j]; v[j] = t }
      return v[int(m / 2) + 1] }
    END { for (k in n) {
      mc = med(cpu, k, n[k]); mw = med(wake, k, n[k])
      if (mc + 0 > 0 || mw + 0 > 0) printf "    %-32s cpu_percent=%.4f wakeups_per_s=%.1f\n", k, mc, mw } }' "$f" | sort
done
