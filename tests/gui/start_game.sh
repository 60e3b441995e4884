# Sourced by the real-window test scripts (bash, under with_x.sh) with
# EXECUTABLE OUTPUT_DIR as their arguments: starts the game with a fresh
# data folder (startup.ini holding the lines of STARTUP_WORDS, default
# NoWelcome: the welcome dialog off) and the options in GAME_ARGS (if set),
# finds its main window and sets
# exe, out, data, pid, wid and the window's X, Y, WIDTH, HEIGHT; fail()
# ends the test with a message. GAME_ARGS adds options to the command line;
# GAME_CAPTION is a pattern of the main window's caption (default "version").
set -u
exe=$1
out=$2
mkdir -p "$out"
rm -f "$out"/*.png
data=$(mktemp -d)
trap 'kill $pid 2>/dev/null; rm -rf "$data"' EXIT
printf '%b\n' "${STARTUP_WORDS:-NoWelcome}" > "$data/startup.ini"

fail() { echo "FAIL: $*" >&2; exit 1; }

# shellcheck disable=SC2086
"$exe" --data-dir "$data" ${GAME_ARGS:-} & pid=$!

# The main window: the visible one with the version in its caption and the
# main window's size (a window may vanish between the search and the look).
wid=""
for i in $(seq 1 300); do
  for w in $(xdotool search --onlyvisible --name "${GAME_CAPTION:-version}" 2>/dev/null); do
    geometry=$(xdotool getwindowgeometry --shell "$w" 2>/dev/null) || continue
    eval "$geometry"
    if [ "$WIDTH" = 644 ] && [ "$HEIGHT" = 426 ]; then wid=$w; break 2; fi
  done
  sleep 0.1
done
[ -n "$wid" ] || fail "no main window"
