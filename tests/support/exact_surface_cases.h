#pragma once

// The surfaces the exact B-spline forms are checked on, and what each
// evaluated sample must agree with: the tests of ExactForm and of the STEP
// and IGES files read back share them.

#include "surfaces/float_tolerance.h"
#include "surfaces/surface_engine.h"
#include "surfaces/surface_kinds.h"

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace surfaces {

namespace exact_cases {

struct ExactCase {
    SurfaceKind kind;
    std::uint32_t seed;
    int density;
    float tension = kDefaultTension;
    float beta1 = kDefaultBeta1;
    float beta2 = kDefaultBeta2;

    std::string Name() const
    {
        return std::string(SurfaceKindName(kind)) + " seed " + std::to_string(seed) + " density "
            + std::to_string(density) + " tension " + std::to_string(tension) + " betas "
            + std::to_string(beta1) + " " + std::to_string(beta2);
    }
};

// Every kind over three seeds; the densities from the coarsest grid to the
// finest (or a middle one where few cases are wanted); the tension over its
// range and betas of bias below and above 1.
inline std::vector<ExactCase> Cases(const std::vector<int>& densities)
{
    std::vector<ExactCase> cases;
    for (const ExactCase& parameters :
        { ExactCase { kNoSurface, 0, 0 }, ExactCase { kNoSurface, 0, 0, 0.0f, 0.5f, 2.0f },
            ExactCase { kNoSurface, 0, 0, 1.0f, 3.0f, 0.25f } })
        for (int kind = kBezier; kind <= kCoons; ++kind)
            for (std::uint32_t seed : { 1u, 7u, 20240501u })
                for (int density : densities) {
                    ExactCase c = parameters;
                    c.kind = static_cast<SurfaceKind>(kind);
                    c.seed = seed;
                    c.density = density;
                    cases.push_back(c);
                }
    return cases;
}

inline std::unique_ptr<SurfaceEngine> Evaluated(const ExactCase& c)
{
    auto engine = test_nets::SeededEngine(c.seed, c.density);
    engine->SurfKind = c.kind;
    engine->TensionA = c.tension;
    engine->Beta1 = c.beta1;
    engine->Beta2 = c.beta2;
    engine->EvaluateSurface();
    return engine;
}

// The agreement asked of the exact forms: 1e-9 of the net's extent.
inline double ExactTolerance(const NetData& data)
{
    return 1e-9 * test_nets::NetExtent(data);
}

// The degree-5 triangular patch in double at u = l / (rows - 1), v = k /
// (cols - 1), w = 1 - u - v: the viewer rounds u, v and w to floats.
inline Point3 TriangularInDouble(const SurfaceEngine& e, int l, int k)
{
    const double u = static_cast<double>(l) / (e.SampRows - 1);
    const double v = static_cast<double>(k) / (e.SampCols - 1);
    const double w = 1 - u - v;
    const double factorial[6] = { 1, 1, 2, 6, 24, 120 };
    Point3 sum;
    for (int i = 0; i <= 5; ++i)
        for (int j = 0; i + j <= 5; ++j) {
            const int r = 5 - i - j;
            const double weight = factorial[5] / (factorial[i] * factorial[j] * factorial[r])
                * std::pow(u, i) * std::pow(v, j) * std::pow(w, r);
            sum = sum + weight * e.Net[i][j];
        }
    return sum;
}

// The Cardinal spline surface in double: the viewer rounds p^2, p^3 and the
// weights to floats.
inline Point3 CardinalInDouble(const SurfaceEngine& e, int l, int k)
{
    const auto weights = [&](double p, double w[4]) {
        const double a = e.TensionA;
        w[0] = -a * p * p * p + 2 * a * p * p - a * p;
        w[1] = (2 - a) * p * p * p + (a - 3) * p * p + 1;
        w[2] = (3 - 2 * a) * p * p + (a - 2) * p * p * p + a * p;
        w[3] = a * p * p * p - a * p * p;
    };
    // The span a sample belongs to (the later one on a shared border, as the
    // viewer writes it) and its local parameter.
    const auto span = [](int index, int spanPoints, int spans, int& local) {
        const int s = std::min(index / (spanPoints - 1) + 1, spans);
        local = index - (s - 1) * (spanPoints - 1);
        return s;
    };
    int m = 0, n = 0;
    const int i = span(l, e.SpanPtsU, e.NetRows - 1, m);
    const int j = span(k, e.SpanPtsV, e.NetCols - 1, n);
    double wu[4], wv[4];
    weights(static_cast<double>(m) / (e.SpanPtsU - 1), wu);
    weights(static_cast<double>(n) / (e.SpanPtsV - 1), wv);
    Point3 sum;
    for (int a = 0; a < 4; ++a)
        for (int b = 0; b < 4; ++b)
            sum = sum + (wu[a] * wv[b]) * e.FantomV(i - 2 + a, j - 2 + b);
    return sum;
}

// What the exact surface at sample (l, k) must be within ExactTolerance of:
// the viewer's sample where the viewer computes in double, the double form of
// the two schemes that round weights to floats, and nothing on the grid lines
// the viewer itself does not place on its surface: the B-spline's last row and
// column (evaluated at 0.9999999999 instead of 1) and the Coons patch's first
// row and first and last columns (see CoonsBlend in exact_form.cpp).
inline std::optional<Point3> ExactReference(const SurfaceEngine& e, int l, int k)
{
    const int lastRow = e.SampRows - 1, lastCol = e.SampCols - 1;
    switch (e.SurfKind) {
    case kTriangularBezier:
        return TriangularInDouble(e, l, k);
    case kCardinal:
        return CardinalInDouble(e, l, k);
    case kBSpline:
        if (l == lastRow || k == lastCol)
            return std::nullopt;
        break;
    case kCoons:
        if (l == 0 || k == 0 || k == lastCol)
            return std::nullopt;
        break;
    default:
        break;
    }
    return e.Samp[l][k];
}

// How far the viewer's own samples may lie from the exact surface, everywhere
// but the Coons lines above: float rounding of the weights for the triangular
// and Cardinal schemes, the 1e-10 parameter step (times a derivative below 10)
// of the B-spline's last row and column, double rounding elsewhere.
inline double ViewerTolerance(const SurfaceEngine& e)
{
    switch (e.SurfKind) {
    case kTriangularBezier:
    case kCardinal:
        return test_nets::FloatWeightTolerance(e);
    case kBSpline:
        return 1e-9 * test_nets::NetExtent(e);
    default:
        return ExactTolerance(e);
    }
}

inline double Distance(const Point3& a, const Point3& b)
{
    const Point3 d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

} // namespace exact_cases

} // namespace surfaces
