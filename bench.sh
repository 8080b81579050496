#!/usr/bin/env bash
# Builds in Release and runs the benchmark program; arguments go to it
# (for example: ./bench.sh --benchmark_filter=Evaluate/bspline).
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
BUILD=build/bench
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DSURFACES_BUILD_TESTS=OFF -DSURFACES_BUILD_BENCH=ON >/dev/null
cmake --build "$BUILD" --target surfaces_bench --parallel "$(nproc)" >/dev/null
exec "$BUILD/bench/surfaces_bench" "$@"
