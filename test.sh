#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test headless
# under Xvfb.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
BUILD=build/test
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$BUILD" --parallel "$(nproc)"
cd "$BUILD"
xvfb-run -a -s "-screen 0 1280x1024x24" \
  ctest --output-on-failure --parallel "$(nproc)"
