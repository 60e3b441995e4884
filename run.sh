#!/bin/sh
# Builds the game and starts it; arguments go to the program.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
"$here/setup.sh"
cmake -S "$here" -B "$here/build" -DCMAKE_BUILD_TYPE=Release -DTSUKIMADO_TESTS=OFF >/dev/null
cmake --build "$here/build" --target tsukimado -j"$(nproc)"
exec "$here/build/app/tsukimado" "$@"
