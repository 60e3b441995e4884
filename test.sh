#!/bin/sh
# Builds everything and runs every test.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
"$here/setup.sh"
cmake -S "$here" -B "$here/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$here/build" -j"$(nproc)"
cd "$here/build" && ctest --output-on-failure -j"$(nproc)" "$@"
