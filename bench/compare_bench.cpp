#include "bench_engine.h"
#include "surfaces/point_construction.h"
#include "surfaces/surface_deviation.h"

#include <benchmark/benchmark.h>

namespace surfaces {

// Deviation/<density>: what a change costs while "Compare with" is set: the
// Bezier surface against the Coons one, both evaluated, the Coons mesh built
// and searched for every Bezier sample. DeviationBruteForce/<density>: the
// same nearest points by trying every triangle, the oracle of the search.
// Probe/<kind>: one construction of a point with its normal (the probe's
// work per frame).

namespace {

void Deviation(benchmark::State& state)
{
    auto engine = bench_engine::MakeEngine(static_cast<int>(state.range(0)), kBezier);
    for (auto _ : state)
        benchmark::DoNotOptimize(SchemeDeviation(*engine, kBezier, kCoons).max);
}

void DeviationBruteForce(benchmark::State& state)
{
    auto engine = bench_engine::MakeEngine(static_cast<int>(state.range(0)), kBezier);
    const auto bezier = EvaluatedCopy(*engine, kBezier);
    const auto coons = EvaluatedCopy(*engine, kCoons);
    const SampleMesh mesh = SampleMesh::FromGrid(coons->Samp, coons->Layout());
    for (auto _ : state) {
        double largest = 0;
        for (int i = 0; i < bezier->SampRows; ++i)
            for (int j = 0; j < bezier->SampCols; ++j)
                largest
                    = std::max(largest, NearestPointBruteForce(mesh, bezier->Samp[i][j]).distance);
        benchmark::DoNotOptimize(largest);
    }
}

void Probe(benchmark::State& state)
{
    const auto kind = static_cast<SurfaceKind>(state.range(0));
    auto engine = bench_engine::MakeEngine(36, kind);
    for (auto _ : state)
        benchmark::DoNotOptimize(SurfaceFrameAt(*engine, kind, 0.37, 0.41).normal);
}

BENCHMARK(Deviation)->Arg(36)->Arg(99)->Unit(benchmark::kMillisecond);
BENCHMARK(DeviationBruteForce)->Arg(36)->Unit(benchmark::kMillisecond);
BENCHMARK(Probe)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);

} // namespace

} // namespace surfaces
