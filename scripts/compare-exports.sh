#!/usr/bin/env bash
# Shows that this tree's `surfaces export` writes the same bytes as a
# reference commit's: every kind over a few seeds, densities, parameters and
# both formats. Builds the reference in a temporary worktree.
#   scripts/compare-exports.sh REF      (for example: HEAD~1)
set -euo pipefail
cd "$(dirname "$0")/.."
REF=${1:?usage: scripts/compare-exports.sh REF}
WORK=$(mktemp -d)
trap 'git worktree remove --force "$WORK/ref" >/dev/null 2>&1 || true; rm -rf "$WORK"' EXIT

build() { # source folder, build folder
  cmake -S "$1" -B "$2" -DCMAKE_BUILD_TYPE=Release -DSURFACES_BUILD_TESTS=OFF >/dev/null
  cmake --build "$2" --target surfaces --parallel "$(nproc)" >/dev/null
}

# Writes one file per case into folder $2 with program $1.
export_all() {
  local program=$1 out=$2
  mkdir -p "$out"
  local kinds=(bezier triangular cardinal beta bspline coons)
  local params=("" "--tension 0" "--tension 0.3" "--tension 1" "--beta1 0.5 --beta2 2"
    "--beta1 3 --beta2 0.25" "--beta1 -1 --beta2 -1")
  for kind in "${kinds[@]}"; do
    for seed in 1 7 20240501; do
      for density in 0 1 5 36 99; do
        for format in csv obj; do
          for p in "${params[@]}"; do
            # shellcheck disable=SC2086
            "$program" export --surface "$kind" --seed "$seed" --density "$density" \
              --format "$format" $p > "$out/$kind-$seed-$density-${p// /_}.$format"
          done
        done
      done
    done
  done
}

git worktree add --detach "$WORK/ref" "$REF" >/dev/null 2>&1
build "$WORK/ref" "$WORK/ref-build"
build . build/compare
export_all "$WORK/ref-build/src/surfaces" "$WORK/before"
export_all build/compare/src/surfaces "$WORK/after"
count=$(find "$WORK/before" -type f | wc -l)
if diff -rq "$WORK/before" "$WORK/after"; then
  echo "$count exports byte-identical to $REF ($(git rev-parse --short "$REF"))"
else
  echo "exports differ from $REF" >&2
  exit 1
fi
