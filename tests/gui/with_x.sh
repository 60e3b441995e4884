#!/bin/sh
# Runs a command against a fresh Xvfb server (and openbox with --wm).
# Usage: with_x.sh [--wm] command args...
set -eu
wm=0
if [ "${1:-}" = "--wm" ]; then wm=1; shift; fi
display=""
for n in $(seq 90 190); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || { echo "no free X display" >&2; exit 1; }
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xpid=$!
trap 'kill $wmpid 2>/dev/null || true; kill $xpid 2>/dev/null || true' EXIT INT TERM
wmpid=""
for i in $(seq 1 100); do
  [ -e "/tmp/.X11-unix/X${display#:}" ] && break
  sleep 0.05
done
export DISPLAY="$display"
export SDL_AUDIODRIVER=dummy
if [ "$wm" = 1 ]; then
  openbox >/dev/null 2>&1 &
  wmpid=$!
  sleep 0.5
fi
"$@"
