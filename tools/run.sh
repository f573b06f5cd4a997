#!/usr/bin/env bash
# Sets up the machine, builds qel and starts it on the demo game.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
bash "$here/tools/setup.sh"
build="${QEL_RUN_BUILD:-$here/build}"
# QEL_JOBS limits the build's jobs; every core by default.
jobs="${QEL_JOBS:-$(nproc)}"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQEL_TESTS=OFF -DQEL_BENCH=OFF
cmake --build "$build" -j "$jobs" --target qel imgpack moviepack listpack aospack
bash "$here/demo/make.sh" "$build/tools/imgpack"
export QEL_GAME_DIR="${QEL_GAME_DIR:-$here/demo}"
exec "$build/qel"
