#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test headless
# under Xvfb. With --sanitize the build and the run use AddressSanitizer
# (leak detection on) and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh

BUILD=build/test
CONFIG=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [ "${1:-}" = "--sanitize" ]; then
  BUILD=build/sanitize
  CONFIG+=(-DSURFACES_SANITIZE=ON)
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
  export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
fi

cmake -S . -B "$BUILD" "${CONFIG[@]}"
cmake --build "$BUILD" --parallel "$(nproc)"
cd "$BUILD"
xvfb-run -a -s "-screen 0 1280x1024x24" \
  ctest --output-on-failure --parallel "$(nproc)"
