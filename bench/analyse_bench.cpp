#include "bench_engine.h"
#include "support/evaluator_forms.h"
#include "surfaces/curvature.h"

#include <benchmark/benchmark.h>
#include <string>

namespace surfaces {

// Analyse/<kind>/<density>: the exact partials, normals and curvatures of
// every sample of the grid (AnalyseGrid), as a curvature colouring needs them
// after each evaluation.

namespace {

void Analyse(benchmark::State& state, SurfaceKind kind, int density)
{
    auto engine = bench_engine::MakeEngine(density, kind);
    engine->EvaluateSurface();
    for (auto _ : state) {
        GridCurvatures grid = AnalyseGrid(*engine);
        benchmark::DoNotOptimize(grid.samples.data());
        benchmark::ClobberMemory();
    }
    state.counters["samples"] = engine->SampRows * engine->SampCols;
}

const bool kRegistered = [] {
    for (const EvaluatorForms& forms : kEvaluatorForms) {
        for (int density : bench_engine::kDensities) {
            const std::string name
                = "Analyse/" + std::string(forms.Name()) + "/" + std::to_string(density);
            benchmark::RegisterBenchmark(name.c_str(), Analyse, forms.kind, density)
                ->Unit(benchmark::kMicrosecond);
        }
    }
    return true;
}();

} // namespace

} // namespace surfaces
