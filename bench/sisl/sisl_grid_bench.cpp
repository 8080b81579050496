#include "../bench_engine.h"
#include "surfaces/clamped_knots.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <sisl.h>
#include <string>
#include <vector>

namespace surfaces {

// SislGrid/<bspline|bezier>/<density>: SISL's grid evaluator s1506 (position
// only) on the net and the sample grid of Evaluate/<kind>/<density>:
//   bspline: the net as a bicubic B-spline over the same clamped uniform
//            knots, at the same parameters (the last one 0.9999999999, as the
//            evaluator takes it);
//   bezier:  the net as a degree-5 B-spline with knots 0 (six times) and 1
//            (six times), which is the Bezier patch, at i / (samples - 1).
// Before timing, every SISL sample is held against the project's sample of
// the same grid; a difference above 1e-12 (relative to the larger of 1 and
// the coordinate) stops the benchmark with an error.

namespace {

struct SislGrid {
    SISLSurf* surface = nullptr;
    std::vector<double> u, v;

    SislGrid() = default;
    SislGrid(const SislGrid&) = delete;
    SislGrid& operator=(const SislGrid&) = delete;
    ~SislGrid()
    {
        if (surface)
            freeSurf(surface);
    }
};

// The project's sample parameters: i / (count - 1), the last one replaced by
// lastParameter.
std::vector<double> Parameters(int count, double lastParameter)
{
    std::vector<double> parameters(count);
    for (int i = 0; i < count; ++i)
        parameters[i] = static_cast<double>(i) / (count - 1);
    parameters[count - 1] = lastParameter;
    return parameters;
}

// The net as SISL's coefficient array: the first parameter direction (u,
// along the net's rows Net[m]) runs fastest.
std::vector<double> Coefficients(const NetData& data)
{
    std::vector<double> coef(3 * static_cast<std::size_t>(data.NetRows) * data.NetCols);
    for (int n = 0; n < data.NetCols; ++n)
        for (int m = 0; m < data.NetRows; ++m) {
            const Point3& p = data.Net[m][n];
            double* c = &coef[3 * (static_cast<std::size_t>(n) * data.NetRows + m)];
            c[0] = p.x;
            c[1] = p.y;
            c[2] = p.z;
        }
    return coef;
}

std::vector<double> BezierKnots(int controls)
{
    std::vector<double> knots(2 * controls, 0);
    std::fill(knots.begin() + controls, knots.end(), 1);
    return knots;
}

std::vector<double> BSplineKnots(int controls)
{
    std::vector<double> knots(controls + 6);
    FillClampedKnots(knots.data(), controls);
    knots.resize(controls + 4);
    return knots;
}

void MakeSurface(const NetData& data, SurfaceKind kind, SislGrid& grid)
{
    std::vector<double> coef = Coefficients(data);
    const bool bezier = kind == kBezier;
    std::vector<double> knotsU = bezier ? BezierKnots(data.NetRows) : BSplineKnots(data.NetRows);
    std::vector<double> knotsV = bezier ? BezierKnots(data.NetCols) : BSplineKnots(data.NetCols);
    const int orderU = bezier ? data.NetRows : 4;
    const int orderV = bezier ? data.NetCols : 4;
    // kind 1: polynomial B-spline; copy 1: SISL keeps copies of the arrays.
    grid.surface = newSurf(data.NetRows, data.NetCols, orderU, orderV, knotsU.data(), knotsV.data(),
        coef.data(), 1, 3, 1);
    const double last = bezier ? 1.0 : 0.9999999999;
    grid.u = Parameters(data.SampRows, last);
    grid.v = Parameters(data.SampCols, last);
}

// s1506 on the whole grid; der gets the points, the first parameter fastest.
int EvaluateGrid(SislGrid& grid, std::vector<double>& der, std::vector<double>& normals)
{
    int status = 0;
    s1506(grid.surface, 0, static_cast<int>(grid.u.size()), grid.u.data(),
        static_cast<int>(grid.v.size()), grid.v.data(), der.data(), normals.data(), &status);
    return status;
}

// The largest difference between SISL's samples and the project's, each
// relative to the larger of 1 and the project's coordinate.
double LargestDifference(const NetData& data, const std::vector<double>& der)
{
    double largest = 0;
    for (int j = 0; j < data.SampCols; ++j)
        for (int i = 0; i < data.SampRows; ++i) {
            const Point3& p = data.Samp[i][j];
            const double* s = &der[3 * (static_cast<std::size_t>(j) * data.SampRows + i)];
            for (const auto& [ours, theirs] :
                { std::pair { p.x, s[0] }, { p.y, s[1] }, { p.z, s[2] } }) {
                const double difference = std::fabs(ours - theirs) / std::max(1.0, std::fabs(ours));
                largest = std::isnan(difference) ? difference : std::max(largest, difference);
            }
        }
    return largest;
}

void SislGridBench(benchmark::State& state, SurfaceKind kind, int density)
{
    auto engine = bench_engine::MakeEngine(density, kind);
    engine->EvaluateSurface();
    SislGrid grid;
    MakeSurface(*engine, kind, grid);
    if (!grid.surface) {
        state.SkipWithError("newSurf failed");
        return;
    }
    const std::size_t samples = static_cast<std::size_t>(engine->SampRows) * engine->SampCols;
    std::vector<double> der(3 * samples), normals(3 * samples);
    if (const int status = EvaluateGrid(grid, der, normals); status < 0) {
        state.SkipWithError(("s1506 failed with status " + std::to_string(status)).c_str());
        return;
    }
    const double difference = LargestDifference(*engine, der);
    state.counters["max_rel_diff"] = difference;
    if (!(difference <= 1e-12)) {
        state.SkipWithError(
            ("SISL and the project differ by " + std::to_string(difference)).c_str());
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(EvaluateGrid(grid, der, normals));
        benchmark::ClobberMemory();
    }
    state.counters["samples"] = static_cast<double>(samples);
}

const bool kRegistered = [] {
    for (SurfaceKind kind : { kBSpline, kBezier })
        for (int density : bench_engine::kDensities) {
            const std::string name = std::string("SislGrid/")
                + (kind == kBezier ? "bezier" : "bspline") + "/" + std::to_string(density);
            benchmark::RegisterBenchmark(name.c_str(), SislGridBench, kind, density)
                ->Unit(benchmark::kMicrosecond);
        }
    return true;
}();

} // namespace

} // namespace surfaces
