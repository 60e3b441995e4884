#!/bin/sh
# The real program's footprint against a bare SDL2 window (its floor, built
# here from BareWindow.cpp), measured from outside by footprint_probe under a
# private Xvfb with SDL's dummy audio driver (both open a device):
#
#   bench/footprint/measure.sh BUILD_DIR [TSUKIMADO...]
#
# BUILD_DIR holds bench/footprint/{bare_window,footprint_probe} (a Release
# build is best). Each TSUKIMADO (default BUILD_DIR/app/tsukimado; give two
# to compare a before and an after) is measured ROUNDS times (default 3),
# interleaved with the bare window; the medians are printed with their
# ratios to the bare window's. DISPLAY_NUMBER (default 61) picks the display,
# IDLE_SECONDS (default 10) each idle measure, CLICKS (default 20) the clicks.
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
for i in $(seq 1 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
echo NoWelcome >"$work/startup.ini"

# Title screen: the Oicho-Kabu menu item shows the blinking answer buttons;
# B goes back. Window pixels (the play area lies at 2,24).
run() {  # name program...
  name=$1
  shift
  if [ "$name" = bare ]; then
    "$probe" --idle "$idle" --clicks "$clicks" 300,220 --watch 200,200,450,240 -- "$@"
  else
    "$probe" --idle "$idle" --blink-click 320,193 --clicks "$clicks" 368,304 320,193 \
      --watch 232,232,452,280 -- "$@" --data-dir "$work"
  fi >>"$work/$name.txt"
}

for r in $(seq 1 "$rounds"); do
  run bare "$bare"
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

keys="startup_ms rss_kb threads idle_cpu_percent idle_wakeups_per_s blink_cpu_percent blink_wakeups_per_s click_median_ms click_p90_ms"
printf '%-22s %12s' measure bare
n=0
for exe in "$@"; do n=$((n + 1)); printf ' %12s %8s' "program$n" ratio; done
echo
for k in $keys; do
  b=$(median "$work/bare.txt" "$k")
  printf '%-22s %12s' "$k" "$b"
  n=0
  for exe in "$@"; do
    n=$((n + 1))
    v=$(median "$work/program$n.txt" "$k")
    ratio=$(awk -v a="$v" -v b="$b" 'BEGIN { if (b == "-" || a == "-" || b + 0 == 0) print "-"; else printf "%.2f", a / b }')
    printf ' %12s %8s' "$v" "$ratio"
  done
  echo
done
n=0
for exe in "$@"; do n=$((n + 1)); echo "program$n: $exe"; done
echo "where the wake-ups come from (last round, per thread name):"
for f in "$work"/*.txt; do
  echo "  $(basename "$f" .txt):"
  awk '$1 ~ /_thread$/ && $0 !~ /wakeups_per_s=0.0$/ { line[$1 " " $2] = $0 } END { for (l in line) print "    " line[l] }' "$f" | sort
done
