#!/bin/sh
# Runs a command against a fresh Xvfb server (and openbox with --wm).
# Usage: with_x.sh [--wm] [--screen WxH] command args...
set -eu
wm=0
screen=1024x768
if [ "${1:-}" = "--wm" ]; then wm=1; shift; fi
if [ "${1:-}" = "--screen" ]; then screen=$2; shift 2; fi
# Xvfb picks a free display itself and reports it (-displayfd), so that
# servers started side by side never share a number.
numfile=$(mktemp)
Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp 3>"$numfile" >/dev/null 2>&1 &
xpid=$!
wmpid=""
trap 'kill $wmpid 2>/dev/null || true; kill $xpid 2>/dev/null || true; rm -f "$numfile"' EXIT INT TERM
for i in $(seq 1 400); do
  [ -s "$numfile" ] && break
  sleep 0.05
done
[ -s "$numfile" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(tr -d '\n' < "$numfile")"
export SDL_AUDIODRIVER=dummy
# A day outside the New Year week, whatever the machine's calendar says,
# unless the test chose one.
export TSUKIMADO_TODAY="${TSUKIMADO_TODAY:-2026-06-15}"
# The Japanese edition unless a test asks for another with --lang.
unset LC_ALL
export LC_MESSAGES=ja_JP.UTF-8
if [ "$wm" = 1 ]; then
  # openbox runs its --startup command once it manages windows and has
  # its key and mouse bindings: a window made before then would be placed,
  # and take the focus, a moment after the test has looked at it.
  ready=$(mktemp -u)
  openbox --sm-disable --startup "touch $ready" >/dev/null 2>&1 &
  wmpid=$!
  for i in $(seq 1 400); do
    [ -e "$ready" ] && break
    kill -0 $wmpid 2>/dev/null || break
    sleep 0.05
  done
  [ -e "$ready" ] || { echo "openbox did not start" >&2; exit 1; }
  rm -f "$ready"
fi
"$@"
