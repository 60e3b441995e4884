# Sourced by the scripts of this folder: a temp folder $root removed at the
# end (with the program $pid, when one runs), fail(), wait_for() (a
# condition, up to 20 s), window() (a visible window whose title holds the
# text, in $found: the titles are UTF-8, which xdotool's name search does
# not match) and click().
set -eu
root=$(mktemp -d)
pid=""
trap '[ -n "$pid" ] && kill $pid 2>/dev/null; rm -rf "$root"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
wait_for() {
  for i in $(seq 1 200); do
    if eval "$1"; then return 0; fi
    sleep 0.1
  done
  return 1
}
found=""
window() {
  found=""
  for w in $(xdotool search --onlyvisible --name . 2>/dev/null); do
    if xdotool getwindowname "$w" 2>/dev/null | grep -qF "$1"; then found=$w; return 0; fi
  done
  return 1
}
click() {
  xdotool mousemove "$1" "$2"
  wait_for "xdotool getmouselocation | grep -q \"x:$1 y:$2 \""
  xdotool click 1
}
# Waits for the program to end by itself with status 0.
wait_end() {
  wait_for "! kill -0 $pid 2>/dev/null" || fail "the program did not end"
  wait $pid || fail "the program ended with status $?"
  pid=""
}
