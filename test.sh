#!/bin/sh
# Builds everything and runs every test. Arguments, when given, go to one
# ctest run instead (for example -R board). The build is CMakePresets.json's
# "dev" preset, in build/.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
"$here/setup.sh" --tests
cd "$here"
cmake --preset dev >/dev/null
cmake --build --preset dev -j"$(nproc)"
if [ "$#" -gt 0 ]; then
  exec ctest --test-dir "$here/build" --output-on-failure -j"$(nproc)" "$@"
fi
ctest --preset dev -j"$(nproc)"
# The real-window tests drive a private X server with xdotool; they run on
# their own, after the others. Each waits for what it needs to see, so none
# is tried again: a run that fails is a fault of the program or the test.
ctest --preset gui
