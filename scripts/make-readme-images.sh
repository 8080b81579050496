#!/usr/bin/env bash
# Regenerates the README's pictures of the six surfaces with `surfaces render`
# (headless: no display needed). Builds the program first if needed.
#   scripts/make-readme-images.sh [BUILD_DIR]     (default build/images)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build/images}
cmake -S . -B "$BUILD" >/dev/null
cmake --build "$BUILD" --target surfaces --parallel "$(nproc)" >/dev/null

# One net for all six, seen from above and a little to the side.
COMMON=(--seed 20240501 --model solid --shading smooth --vertices on
        --rotate-x -55 --rotate-y 20 --size 400x313)
# Every kind the program knows, from its help: "Surface kind: bezier, ...".
KINDS=$("$BUILD/src/surfaces" export --help | sed -n 's/.*Surface kind: \([a-z, ]*[a-z]\).*/\1/p' | tr -d ',')
for kind in $KINDS; do
  "$BUILD/src/surfaces" render --surface "$kind" "${COMMON[@]}" \
    --output "docs/images/$kind.png"
  echo "docs/images/$kind.png"
done
