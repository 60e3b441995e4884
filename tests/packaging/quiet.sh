#!/bin/sh
# Runs a validator and fails when it fails or says anything at all, other
# than the one line given with --except (its message of success).
# Usage: quiet.sh [--except LINE] command args...
except=""
if [ "$1" = "--except" ]; then except=$2; shift 2; fi
out=$("$@" 2>&1 | grep -v -x -F -e "$except" -e "")
if ! "$@" >/dev/null 2>&1 || [ -n "$out" ]; then
  echo "$*:" >&2
  "$@" >&2 2>&1
  exit 1
fi
