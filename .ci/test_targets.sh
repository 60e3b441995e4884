#!/bin/sh
# Prints the build targets that the tests selected by ctest's arguments
# need (the programs and files their commands name), so that a tree builds
# only what its tests run. A file that no known target makes asks for "all".
# Usage: test_targets.sh TREE CTEST-ARGS...
set -eu
tree=$(cd "$1" && pwd)
shift
targets=$(cmake --build "$tree" --target help | sed -n 's/^\.\.\. \([^ ]*\).*/\1/p')
names=$(cd "$tree" && ctest -N "$@" | sed -n 's/^ *Test *#[0-9]*: //p')
for name in $names; do
  grep -rh --include=CTestTestfile.cmake -F "add_test([=[$name]=]" "$tree" |
    tr ' ' '\n' | tr -d '")' | grep "^$tree/" || true
done | sort -u | while read -r file; do
  base=${file##*/}
  if printf '%s\n' "$targets" | grep -qxF "$base"; then
    echo "$base"
  else
    # The target whose rules make the file (the Makefile generator's layout).
    maker=$(grep -l -F "$file" "$tree"/*/CMakeFiles/*.dir/build.make "$tree"/CMakeFiles/*.dir/build.make 2>/dev/null | head -n 1)
    maker=${maker%.dir/build.make}
    if [ -n "$maker" ]; then echo "${maker##*/}"; else echo all; fi
  fi
done | sort -u
