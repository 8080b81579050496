#include "bench_engine.h"
#include "surfaces/simd/double_lanes.h"
#include "surfaces/simd/vector_clones.h"

#include <benchmark/benchmark.h>

namespace surfaces {

// Throughput/grid-store: writing the viewer's sample grid at density 99 and
// nothing else: every row of the engine's own grid (the rows the evaluators
// write) from its first double, four doubles per store, the last doubles of
// a row one by one. What every evaluator pays for its results before any
// arithmetic; the operation-count bounds of docs/performance.md leave it out.

namespace {

SURFACES_VECTOR_CLONES void StoreGrid(Point3** grid, int rows, int cols, double value)
{
    DoubleLanes lanes;
    FillLanes(lanes, value);
    const int doubles = 3 * cols;
    for (int i = 0; i < rows; ++i) {
        double* row = &grid[i]->x;
        int d = 0;
        for (; d + kDoubleLanes <= doubles; d += kDoubleLanes)
            StoreLanes(row + d, lanes);
        for (; d < doubles; ++d)
            row[d] = value;
    }
}

void GridStore(benchmark::State& state)
{
    auto engine = bench_engine::MakeEngine(99);
    double value = 0;
    for (auto _ : state) {
        StoreGrid(engine->Samp, engine->SampRows, engine->SampCols, value);
        benchmark::ClobberMemory();
        value = value + 1;
    }
    const double bytes = 1.0 * engine->SampRows * engine->SampCols * sizeof(Point3);
    state.counters["bytes"]
        = benchmark::Counter(bytes * state.iterations(), benchmark::Counter::kIsRate);
}

BENCHMARK(GridStore)->Name("Throughput/grid-store")->Unit(benchmark::kMicrosecond);

} // namespace

} // namespace surfaces
