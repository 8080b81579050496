#include "bench_engine.h"

#include <benchmark/benchmark.h>

namespace surfaces {

// Generate/<density>: what the Generate command costs, a new net and a new
// zero sample grid (release, seed, rebuild).

namespace {

void Generate(benchmark::State& state)
{
    auto engine = bench_engine::MakeEngine(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        engine->DelNet();
        engine->SeedRandom(bench_engine::kSeed);
        benchmark::DoNotOptimize(engine->CreateNet(kNetRows, kNetCols));
        benchmark::ClobberMemory();
    }
}

BENCHMARK(Generate)->Arg(36)->Arg(99)->Unit(benchmark::kMicrosecond);

} // namespace

} // namespace surfaces
