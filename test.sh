#!/bin/sh
# Builds everything and runs every test. Arguments, when given, go to one
# ctest run instead (for example -R board).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
"$here/setup.sh" --tests
cmake -S "$here" -B "$here/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTSUKIMADO_TESTS=ON >/dev/null
cmake --build "$here/build" -j"$(nproc)"
cd "$here/build"
if [ "$#" -gt 0 ]; then
  exec ctest --output-on-failure -j"$(nproc)" "$@"
fi
ctest --output-on-failure -j"$(nproc)" -LE gui
# The real-window tests drive a private X server with xdotool; they run on
# their own, after the others. Each waits for what it needs to see, so none
# is tried again: a run that fails is a fault of the program or the test.
ctest --output-on-failure -L gui
