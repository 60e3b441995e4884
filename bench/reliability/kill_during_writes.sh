#!/bin/bash
# kill -9 of a writer in the middle of its writes, KILLS times: Score.dat
# and Stats.dat must never be corrupt, and the next write must leave no
# temporary file.
# Usage: kill_during_writes.sh SCORE_WRITER KILLS
set -u
writer=$1
kills=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
corrupt=0
most=0
for i in $(seq 1 "$kills"); do
  "$writer" "$dir" 1000000 $((i * 1000)) & pid=$!
  # Somewhere in a write: each takes about a millisecond.
  sleep "0.00$((RANDOM % 10))$((RANDOM % 10))"
  kill -9 "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  state=$("$writer" --check "$dir")
  case $state in ok*|absent|empty) ;; *) corrupt=$((corrupt + 1)) ;; esac
  left=$(find "$dir" -name '.tsukimado-*.tmp' | wc -l)
  [ "$left" -gt "$most" ] && most=$left
done
"$writer" "$dir" 1 1
after=$(find "$dir" -name '.tsukimado-*.tmp' | wc -l)
echo "kills $kills corrupt $corrupt temporary-files-between-writes-at-most $most after-the-next-write $after ($("$writer" --check "$dir"))"
[ "$corrupt" = 0 ] && [ "$after" = 0 ]
