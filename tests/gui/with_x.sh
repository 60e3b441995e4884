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
for i in $(seq 1 200); do
  [ -s "$numfile" ] && break
  sleep 0.05
done
[ -s "$numfile" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(tr -d '\n' < "$numfile")"
export SDL_AUDIODRIVER=dummy
# The Japanese edition unless a test asks for another with --lang.
unset LC_ALL
export LC_MESSAGES=ja_JP.UTF-8
if [ "$wm" = 1 ]; then
  openbox >/dev/null 2>&1 &
  wmpid=$!
  sleep 0.5
fi
"$@"
