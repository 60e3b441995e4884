#!/bin/bash
# WRITERS copies of the score writer at once, each recording EACH distinct
# results and counting them in the statistics: none may be lost, and no
# temporary file may stay.
# Usage: concurrent_writers.sh SCORE_WRITER WRITERS EACH (WRITERS x EACH <= 1000)
set -u
writer=$1
writers=$2
each=$3
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
pids=""
for w in $(seq 1 "$writers"); do
  "$writer" "$dir" "$each" $((w * 10000)) & pids="$pids $!"
done
for p in $pids; do wait "$p"; done
state=$("$writer" --check "$dir")
left=$(find "$dir" -name '.tsukimado-*.tmp' | wc -l)
expected=$((writers * each))
echo "writers $writers records $expected kept ${state#ok } temporary-files $left"
[ "$state" = "ok $expected $expected" ] && [ "$left" = 0 ]
