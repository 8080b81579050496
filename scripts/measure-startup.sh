#!/usr/bin/env bash
# Builds in Release and measures start-up on a private Xvfb display: exec of
# the viewer to its window, the headless commands, and the first and later
# surface clicks (bench/startup/startup_bench.cpp). Arguments: the number of
# runs (default 15).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
BUILD=build/bench
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DSURFACES_BUILD_TESTS=OFF -DSURFACES_BUILD_BENCH=ON >/dev/null
cmake --build "$BUILD" --target surfaces surfaces_startup_bench --parallel "$(nproc)" >/dev/null
exec xvfb-run -a -s "-screen 0 1280x1024x24" \
  "$BUILD/bench/surfaces_startup_bench" "$PWD/$BUILD/src/surfaces" "${1:-15}"
