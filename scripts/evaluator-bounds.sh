#!/usr/bin/env bash
# Runs the evaluators at density 99, SISL's grid evaluator and the machine's
# add and multiply rates in one run of the benchmark program, then prints
# each evaluator's operation-count bound, max(adds / add rate, muls / multiply
# rate), its time against that bound, and the B-spline and Bezier patch
# against s1506; beside them, the time of writing the grid alone (which the
# bound leaves out). Arguments go to the benchmark program; pin the run to one
# core for steady figures:
#   taskset -c 3 scripts/evaluator-bounds.sh --benchmark_repetitions=10
# docs/performance.md says how each count below is made.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh jq

# kind adds muls: the double operations of one 86 x 86 grid.
COUNTS='{
  "bezier":     [594780, 356040],
  "triangular": [785610, 1178415],
  "cardinal":   [71208, 94944],
  "beta":       [87084, 160488],
  "bspline":    [352962, 359082],
  "coons":      [707772, 430392]
}'

results=$(mktemp)
trap 'rm -f "$results"' EXIT
./bench.sh --benchmark_filter='^(Evaluate|SislGrid)/[a-z]+/99$|^Throughput/(add|mul|grid-store)$' \
  --benchmark_out="$results" --benchmark_out_format=json "$@"

echo
jq -r --argjson counts "$COUNTS" '
  # The median of repeated runs, the single run otherwise, in microseconds.
  def us: if .time_unit == "ns" then .real_time / 1e3
          elif .time_unit == "ms" then .real_time * 1e3 else .real_time end;
  def figure: . * 100 | round / 100 | tostring;
  def right(width): (" " * (width - length)) + .;
  def left(width): . + (" " * (width - length));
  [.benchmarks[] | select(.aggregate_name == "median" or .run_type == "iteration")]
  | group_by(.run_name) | map(if any(.aggregate_name == "median") then
      map(select(.aggregate_name == "median"))[0] else .[0] end)
  | (map({key: .run_name, value: .}) | from_entries) as $run
  | ($run["Throughput/add"].flops) as $add
  | ($run["Throughput/mul"].flops) as $mul
  | "add rate \($add / 1e9 | figure) G/s, multiply rate \($mul / 1e9 | figure) G/s",
    "writing the grid alone: \($run["Throughput/grid-store"] | us | figure) us",
    "kind        measured     bound  measured / bound",
    ($counts | to_entries[] | .key as $kind
      | ([.value[0] / $add, .value[1] / $mul] | max * 1e6) as $bound
      | ($run["Evaluate/\($kind)/99"] | us) as $time
      | ($kind | left(10)) + ("\($time | figure) us" | right(11))
        + ("\($bound | figure) us" | right(10)) + ("\($time / $bound | figure) x" | right(18))),
    (["bspline", "bezier"][] as $kind
      | select($run["SislGrid/\($kind)/99"] != null)
      | "\($kind) against s1506: \(($run["Evaluate/\($kind)/99"] | us) / ($run["SislGrid/\($kind)/99"] | us) | figure) x")
' "$results"
