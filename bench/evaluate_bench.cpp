#include "bench_engine.h"

#include <benchmark/benchmark.h>
#include <string>

// Evaluate/<kind>/<density>: the evaluator as the viewer runs it, through the
// frame's dispatch on SurfKind.
// EvaluatePlain/<kind>/<density>: the plain form written step by step, kept as
// the oracle of the fast one, for the kinds whose fast form differs.

namespace {

using Evaluator = void (SurfaceEngine::*)();

struct Kind {
    const char* name;
    SurfaceKind kind;
    Evaluator plain; // null when the viewer runs the plain form itself
};

const Kind kKinds[] = {
    { "bezier", kBezier, &SurfaceEngine::MyBezierPlain },
    { "triangular", kTriangularBezier, &SurfaceEngine::TrianBezPlain },
    { "cardinal", kCardinal, &SurfaceEngine::KardinalPlain },
    { "beta", kBetaSpline, &SurfaceEngine::BetaSplinePlain },
    { "bspline", kBSpline, &SurfaceEngine::MyBSplinePlain },
    { "coons", kCoons, &SurfaceEngine::CoonsPlain },
};

void Evaluate(benchmark::State& state, SurfaceKind kind, int density)
{
    auto engine = bench_engine::MakeEngine(density, kind);
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine->EvaluateSurface());
        benchmark::ClobberMemory();
    }
    state.counters["samples"] = engine->SampRows * engine->SampCols;
}

void EvaluatePlain(benchmark::State& state, Evaluator plain, int density)
{
    auto engine = bench_engine::MakeEngine(density);
    for (auto _ : state) {
        ((*engine).*plain)();
        benchmark::ClobberMemory();
    }
    state.counters["samples"] = engine->SampRows * engine->SampCols;
}

const bool kRegistered = [] {
    for (const Kind& kind : kKinds) {
        for (int density : bench_engine::kDensities) {
            const std::string suffix = std::string(kind.name) + "/" + std::to_string(density);
            benchmark::RegisterBenchmark(
                ("Evaluate/" + suffix).c_str(), Evaluate, kind.kind, density)
                ->Unit(benchmark::kMicrosecond);
            if (kind.plain)
                benchmark::RegisterBenchmark(
                    ("EvaluatePlain/" + suffix).c_str(), EvaluatePlain, kind.plain, density)
                    ->Unit(benchmark::kMicrosecond);
        }
    }
    return true;
}();

} // namespace
