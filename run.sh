#!/usr/bin/env bash
# Installs what is missing, builds the viewer and starts it. Arguments go to
# the program (for example: ./run.sh export --surface bezier --seed 1).
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake -S . -B build/run -DCMAKE_BUILD_TYPE=Release -DSURFACES_BUILD_TESTS=OFF >/dev/null
cmake --build build/run --parallel "$(nproc)" >/dev/null
exec build/run/src/surfaces "$@"
