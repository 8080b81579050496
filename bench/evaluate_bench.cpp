#include "bench_engine.h"
#include "support/evaluator_forms.h"

#include <benchmark/benchmark.h>
#include <string>

namespace surfaces {

// Evaluate/<kind>/<density>: the evaluator as the viewer runs it, through the
// frame's dispatch on SurfKind.
// EvaluatePlain/<kind>/<density>: the plain form written step by step, kept as
// the oracle of the fast one.

namespace {

void Evaluate(benchmark::State& state, SurfaceKind kind, int density)
{
    auto engine = bench_engine::MakeEngine(density, kind);
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine->EvaluateSurface());
        benchmark::ClobberMemory();
    }
    state.counters["samples"] = engine->SampRows * engine->SampCols;
}

void EvaluatePlain(benchmark::State& state, const EvaluatorForms& forms, int density)
{
    auto engine = bench_engine::MakeEngine(density);
    for (auto _ : state) {
        forms.RunPlain(*engine);
        benchmark::ClobberMemory();
    }
    state.counters["samples"] = engine->SampRows * engine->SampCols;
}

const bool kRegistered = [] {
    for (const EvaluatorForms& forms : kEvaluatorForms) {
        for (int density : bench_engine::kDensities) {
            const std::string suffix = std::string(forms.Name()) + "/" + std::to_string(density);
            benchmark::RegisterBenchmark(
                ("Evaluate/" + suffix).c_str(), Evaluate, forms.kind, density)
                ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark(
                ("EvaluatePlain/" + suffix).c_str(), EvaluatePlain, forms, density)
                ->Unit(benchmark::kMicrosecond);
        }
    }
    return true;
}();

} // namespace

} // namespace surfaces
