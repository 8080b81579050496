#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz (clang, AddressSanitizer,
# UndefinedBehaviorSanitizer) in build/fuzz and runs each as a regression:
# its seed corpus in tests/fuzz/corpus/<target> first, then fresh inputs from
# a fixed seed up to a fixed number of runs. A crash, a sanitizer report or a
# broken property fails the script; the input is kept in build/fuzz/artifacts.
#
#   scripts/fuzz-regression.sh            all targets
#   scripts/fuzz-regression.sh TARGET...  only these
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh clang libclang-rt-14-dev

BUILD=build/fuzz
# Runs per target, corpus included. The evaluators take longest per input
# (a whole sample grid, often twice), so they get fewer.
declare -A RUNS=(
  [fuzz_parameter_text]=20000
  [fuzz_export_arguments]=20000
  [fuzz_evaluators]=5000
  [fuzz_net_file]=20000
)
if [ $# -gt 0 ]; then
  TARGETS=("$@")
else
  TARGETS=(fuzz_parameter_text fuzz_export_arguments fuzz_evaluators fuzz_net_file)
fi

cmake -S . -B "$BUILD" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSURFACES_FUZZ=ON -DSURFACES_BUILD_TESTS=OFF >/dev/null
cmake --build "$BUILD" --parallel "$(nproc)" --target "${TARGETS[@]}"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
mkdir -p "$BUILD/artifacts" "$BUILD/logs"
for target in "${TARGETS[@]}"; do
  # New inputs go to the first folder, a scratch one, so the seed corpus in
  # the repository stays as it is.
  scratch="$BUILD/corpus/$target"
  rm -rf "$scratch" && mkdir -p "$scratch"
  log="$BUILD/logs/$target.log"
  dictionary=()
  if [ -f "tests/fuzz/$target.dict" ]; then
    dictionary=(-dict="tests/fuzz/$target.dict")
  fi
  if ! "$BUILD/tests/fuzz/$target" -runs="${RUNS[$target]:-20000}" -seed=1 -timeout=30 \
      "${dictionary[@]}" -print_final_stats=1 -artifact_prefix="$BUILD/artifacts/$target-" \
      "$scratch" "tests/fuzz/corpus/$target" >"$log" 2>&1; then
    tail -n 40 "$log"
    echo "$target: FAILED (log: $log)" >&2
    exit 1
  fi
  echo "$target: $(grep -o 'number_of_executed_units: [0-9]*' "$log" | cut -d' ' -f2) runs, no failure"
done
