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

# A probed Bezier patch: the de Casteljau levels of the point at u = 0.4,
# v = 0.55, its normal and tangent plane; and the six schemes side by side.
VIEW=(--seed 20240501 --model solid --shading smooth --rotate-x -55 --rotate-y 20)
"$BUILD/src/surfaces" render --surface bezier "${VIEW[@]}" --vertices off \
  --probe 0.4,0.55 --size 600x470 --output docs/images/probe-bezier.png
echo docs/images/probe-bezier.png
"$BUILD/src/surfaces" render --surface bezier "${VIEW[@]}" --six-up --size 900x620 \
  --output docs/images/six-up.png
echo docs/images/six-up.png

# The analysis models over the Cardinal surface of the same net, with its
# span joints: the curvature jumps across the joints show in every one.
ANALYSIS=(--surface cardinal --seed 20240501 --vertices off --joints on
          --rotate-x -55 --rotate-y 20 --size 400x313)
for model in gaussian mean curvature zebra; do
  "$BUILD/src/surfaces" render "${ANALYSIS[@]}" --model "$model" \
    --output "docs/images/analysis-$model.png"
  echo "docs/images/analysis-$model.png"
done
