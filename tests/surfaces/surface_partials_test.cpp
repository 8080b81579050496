#include "surfaces/curvature.h"
#include "surfaces/float_tolerance.h"
#include "surfaces/surface_kinds.h"
#include "surfaces/surface_partials.h"
#include "surfaces/test_nets.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace surfaces {

namespace {

using test_nets::kNetSize;

constexpr unsigned kSeeds[] = { 1, 77, 2024 };

double Gap(const Point3& a, const Point3& b)
{
    return std::fmax(std::fabs(a.x - b.x), std::fmax(std::fabs(a.y - b.y), std::fabs(a.z - b.z)));
}

// Whether sample (i, j) and its eight neighbours lie inside one polynomial
// piece of kind, so that central differences see one polynomial. The
// span-wise schemes join at every net row and column; the B-spline is C2
// across its knots, which central differences of order h^2 do not see.
bool InsideOnePiece(const SurfaceEngine& engine, SurfaceKind kind, int i, int j)
{
    if (i < 1 || j < 1 || i > engine.SampRows - 2 || j > engine.SampCols - 2)
        return false;
    if (kind == kCardinal || kind == kBetaSpline)
        return i % (engine.SpanPtsU - 1) != 0 && j % (engine.SpanPtsV - 1) != 0;
    if (kind == kTriangularBezier)
        return engine.Layout().Contains(i + 1, j + 1);
    // The Coons samples of the first row and the first and last column are
    // made from other terms than the blend of the rest (see the form).
    if (kind == kCoons)
        return i >= 2 && j >= 2 && j <= engine.SampCols - 3;
    return true;
}

class PartialsOfKind : public testing::TestWithParam<SurfaceKind> { };

// The largest gaps, over the samples whose neighbours lie in one piece,
// between the exact partials and central differences of the evaluator's
// samples (S itself first), and the largest size of each derivative.
struct DifferenceGaps {
    double gap[6] = {};
    double size[6] = {};
    double rounding = 0; // the rounding of a sample (float or double weights)
};

constexpr double kFineStep = 1.0 / 85; // density 99: 86 samples a side

DifferenceGaps CentralDifferenceGaps(SurfaceKind kind, unsigned seed, int density)
{
    auto engine = test_nets::SeededEngine(seed, density);
    engine->TensionA = 0.35f;
    engine->Beta1 = 1.7f;
    engine->Beta2 = 0.6f;
    engine->SurfKind = kind;
    EXPECT_TRUE(engine->EvaluateSurface());
    auto form = MakePartialsForm(*engine, kind);
    DifferenceGaps gaps;
    gaps.rounding = kind == kCardinal || kind == kTriangularBezier
        ? test_nets::FloatWeightTolerance(*engine)
        : test_nets::Tolerance(*engine);
    if (!form)
        return gaps;
    const double hu = 1.0 / (engine->SampRows - 1);
    const double hv = 1.0 / (engine->SampCols - 1);
    Point3* const* s = engine->Samp;
    for (int i = 0; i < engine->SampRows; ++i) {
        for (int j = 0; j < engine->SampCols; ++j) {
            if (!InsideOnePiece(*engine, kind, i, j))
                continue;
            const SurfacePartials p
                = form->At(GridParameter(i, engine->SampRows), GridParameter(j, engine->SampCols));
            const Point3 du = (1 / (2 * hu)) * (s[i + 1][j] - s[i - 1][j]);
            const Point3 dv = (1 / (2 * hv)) * (s[i][j + 1] - s[i][j - 1]);
            const Point3 duu
                = (1 / (hu * hu)) * ((s[i + 1][j] - s[i][j]) + (s[i - 1][j] - s[i][j]));
            const Point3 dvv
                = (1 / (hv * hv)) * ((s[i][j + 1] - s[i][j]) + (s[i][j - 1] - s[i][j]));
            const Point3 duv = (1 / (4 * hu * hv))
                * ((s[i + 1][j + 1] - s[i + 1][j - 1]) - (s[i - 1][j + 1] - s[i - 1][j - 1]));
            const Point3 exact[6] = { p.S, p.Su, p.Sv, p.Suu, p.Suv, p.Svv };
            const Point3 differences[6] = { s[i][j], du, dv, duu, duv, dvv };
            for (int k = 0; k < 6; ++k) {
                gaps.gap[k] = std::fmax(gaps.gap[k], Gap(exact[k], differences[k]));
                gaps.size[k] = std::fmax(gaps.size[k], Gap(exact[k], Point3()));
            }
        }
    }
    return gaps;
}

// The exact partials give the evaluator's samples, and central differences
// of those samples converge to them at the order of the step: going from
// density 36 (h = 1/35) to 99 (h = 1/85) shrinks the gap at least like h
// (like h^2 inside one polynomial; like h for the second derivatives of the
// B-spline near a knot, where its third derivative jumps), and at density 99
// the gap is a small share of the derivative. A wrong basis, sign, scale or
// piece gives gaps that do not shrink.
TEST_P(PartialsOfKind, AgreeWithCentralDifferencesOfTheEvaluator)
{
    const SurfaceKind kind = GetParam();
    const char* names[] = { "S", "Su", "Sv", "Suu", "Suv", "Svv" };
    for (unsigned seed : kSeeds) {
        const DifferenceGaps coarse = CentralDifferenceGaps(kind, seed, 36);
        const DifferenceGaps fine = CentralDifferenceGaps(kind, seed, 99);
        // Positions: the triangular patch's parameters are floats.
        EXPECT_LT(coarse.gap[0], 1e-6) << "seed " << seed;
        EXPECT_LT(fine.gap[0], 1e-6) << "seed " << seed;
        for (int k = 1; k < 6; ++k) {
            EXPECT_GT(fine.size[k], 0) << names[k];
            // The samples are rounded (to float precision by the
            // float-weighted schemes), which the differences divide by h or
            // h^2: a cubic piece has no other gap in its second differences.
            const double order = k < 3 ? kFineStep : kFineStep * kFineStep;
            const double floor = fine.rounding / order;
            EXPECT_LT(fine.gap[k], 0.6 * coarse.gap[k] + floor)
                << names[k] << ", seed " << seed << ": " << coarse.gap[k] << " -> " << fine.gap[k];
            EXPECT_LT(fine.gap[k], 0.02 * fine.size[k])
                << names[k] << ", seed " << seed << ": " << fine.gap[k] << " of " << fine.size[k];
        }
    }
}

// The whole-grid form shares work per row and column; it gives At's values
// (to rounding) at every sample of the layout and zeros outside it.
TEST_P(PartialsOfKind, GridGivesTheValuesOfAt)
{
    const SurfaceKind kind = GetParam();
    auto engine = test_nets::SeededEngine(21, 30);
    engine->SurfKind = kind;
    auto form = MakePartialsForm(*engine, kind);
    ASSERT_NE(form, nullptr);
    const SampleLayout layout = engine->Layout();
    const std::vector<SurfacePartials> grid = form->Grid(layout);
    ASSERT_EQ(grid.size(), static_cast<std::size_t>(layout.rows * layout.cols));
    for (int i = 0; i < layout.rows; ++i) {
        for (int j = 0; j < layout.cols; ++j) {
            const SurfacePartials& g = grid[i * layout.cols + j];
            if (!layout.Contains(i, j)) {
                EXPECT_EQ(Gap(g.S, Point3()), 0);
                continue;
            }
            const SurfacePartials a
                = form->At(GridParameter(i, layout.rows), GridParameter(j, layout.cols));
            const Point3 gs[6] = { g.S, g.Su, g.Sv, g.Suu, g.Suv, g.Svv };
            const Point3 as[6] = { a.S, a.Su, a.Sv, a.Suu, a.Suv, a.Svv };
            for (int k = 0; k < 6; ++k)
                EXPECT_LT(Gap(gs[k], as[k]), 1e-9 * (1 + Gap(as[k], Point3()))) << i << ", " << j;
        }
    }
}

// A net whose points all lie in one plane gives a plane: K = H = k1 = k2 = 0
// at every sample, with a normal across that plane.
TEST_P(PartialsOfKind, PlanarNetHasNoCurvature)
{
    const SurfaceKind kind = GetParam();
    auto engine = test_nets::SeededEngine(5, 18);
    for (int i = 0; i < kNetSize; ++i)
        for (int j = 0; j < kNetSize; ++j) {
            Point3& p = engine->Net[i][j];
            p.z = 0.3 * p.x - 0.2 * p.y + 0.1;
        }
    engine->SurfKind = kind;
    ASSERT_TRUE(engine->EvaluateSurface());
    const GridCurvatures grid = AnalyseGrid(*engine);
    ASSERT_EQ(grid.samples.size(), static_cast<std::size_t>(engine->SampRows * engine->SampCols));
    const Point3 planeNormal = (1 / std::sqrt(1 + 0.09 + 0.04)) * Point3(-0.3, 0.2, 1);
    for (int i = 0; i < grid.layout.rows; ++i) {
        for (int j = 0; j < grid.layout.RowLength(i); ++j) {
            const Curvatures& c = grid.At(i, j);
            ASSERT_FALSE(c.degenerate) << i << ", " << j;
            EXPECT_NEAR(c.K, 0, 1e-9);
            EXPECT_NEAR(c.H, 0, 1e-9);
            EXPECT_NEAR(c.k1, 0, 1e-9);
            EXPECT_NEAR(c.k2, 0, 1e-9);
            EXPECT_NEAR(std::fabs(Dot(c.normal, planeNormal)), 1, 1e-9);
        }
    }
}

std::string KindName(const testing::TestParamInfo<SurfaceKind>& info)
{
    return std::string(SurfaceKindName(info.param));
}

INSTANTIATE_TEST_SUITE_P(EveryKind, PartialsOfKind,
    testing::Values(kBezier, kTriangularBezier, kCardinal, kBetaSpline, kBSpline, kCoons),
    KindName);

// ------------------------------------------------ closed forms z = f(x, y)

// The graph z = f(x, y) with its upward normal has
//   K = (fxx fyy - fxy^2) / W^2,
//   H = ((1 + fy^2) fxx - 2 fx fy fxy + (1 + fx^2) fyy) / (2 W^(3/2)),
// W = 1 + fx^2 + fy^2.
struct Graph {
    const char* name;
    // The net coefficient of the height at a control point: for the
    // tensor-product schemes from the coefficients a, b of x and of x^2 along
    // each direction, for the triangle from the blossom (see below).
    double x2;
    double y2;
    double xy;
};

void ClosedForm(const Graph& g, double x, double y, double& K, double& H)
{
    const double fx = 2 * g.x2 * x + g.xy * y;
    const double fy = 2 * g.y2 * y + g.xy * x;
    const double fxx = 2 * g.x2;
    const double fyy = 2 * g.y2;
    const double fxy = g.xy;
    const double W = 1 + fx * fx + fy * fy;
    K = (fxx * fyy - fxy * fxy) / (W * W);
    H = ((1 + fy * fy) * fxx - 2 * fx * fy * fxy + (1 + fx * fx) * fyy) / (2 * std::pow(W, 1.5));
}

constexpr Graph kGraphs[] = {
    { "dome x^2 + y^2", 1, 1, 0 },
    { "saddle xy", 0, 0, 1 },
};

// Curve coefficients along one direction of n = 6 control points for the
// parameter t with x = 2t - 1: lin[i] of x and sq[i] of x^2, so that
// sum N_i(t) lin[i] = x and sum N_i(t) sq[i] = x^2 for the basis N.
struct Coefficients {
    double lin[kNetSize];
    double sq[kNetSize];
};

// Bernstein of degree 5: the blossoms of t and t^2 are i/5 and i(i-1)/20.
Coefficients BernsteinCoefficients()
{
    Coefficients c;
    for (int i = 0; i < kNetSize; ++i) {
        const double t1 = i / 5.0;
        const double t2 = i * (i - 1) / 20.0;
        c.lin[i] = 2 * t1 - 1;
        c.sq[i] = 4 * t2 - 4 * t1 + 1;
    }
    return c;
}

// The clamped cubic B-spline of the evaluator (knots 0 0 0 0 1/3 2/3 1 1 1 1):
// the blossoms of t and t^2 over knots t1, t2, t3 of control point i are
// (t1 + t2 + t3)/3 (the Greville abscissa) and (t1 t2 + t1 t3 + t2 t3)/3.
Coefficients BSplineCoefficients()
{
    const double knots[] = { 0, 0, 0, 0, 1 / 3.0, 2 / 3.0, 1, 1, 1, 1 };
    Coefficients c;
    for (int i = 0; i < kNetSize; ++i) {
        const double a = knots[i + 1];
        const double b = knots[i + 2];
        const double d = knots[i + 3];
        const double t1 = (a + b + d) / 3;
        const double t2 = (a * b + a * d + b * d) / 3;
        c.lin[i] = 2 * t1 - 1;
        c.sq[i] = 4 * t2 - 4 * t1 + 1;
    }
    return c;
}

// A tensor-product net for g over the coefficients c: x and y from lin, z
// from the blossoms of x^2, y^2 and xy.
void BuildTensorNet(SurfaceEngine& engine, const Coefficients& c, const Graph& g)
{
    for (int i = 0; i < kNetSize; ++i)
        for (int j = 0; j < kNetSize; ++j)
            engine.Net[i][j] = Point3(
                c.lin[i], c.lin[j], g.x2 * c.sq[i] + g.y2 * c.sq[j] + g.xy * c.lin[i] * c.lin[j]);
}

// The degree-5 triangle (point (i, j), k = 5 - i - j): x = 2u - 1 and
// y = 2v - 1, with the blossoms u^2 -> i(i-1)/20, uv -> ij/20, u -> i/5.
void BuildTriangularNet(SurfaceEngine& engine, const Graph& g)
{
    for (int i = 0; i < kNetSize; ++i)
        for (int j = 0; i + j < kNetSize; ++j) {
            const double u = i / 5.0;
            const double v = j / 5.0;
            const double uu = i * (i - 1) / 20.0;
            const double vv = j * (j - 1) / 20.0;
            const double uv = i * j / 20.0;
            const double xx = 4 * uu - 4 * u + 1;
            const double yy = 4 * vv - 4 * v + 1;
            const double xy = 4 * uv - 2 * u - 2 * v + 1;
            engine.Net[i][j] = Point3(2 * u - 1, 2 * v - 1, g.x2 * xx + g.y2 * yy + g.xy * xy);
        }
}

void ExpectClosedForm(const SurfaceEngine& engine, SurfaceKind kind, const Graph& g)
{
    auto form = MakePartialsForm(engine, kind);
    ASSERT_NE(form, nullptr);
    const SampleLayout layout { engine.SampRows, engine.SampCols, kind == kTriangularBezier };
    int checked = 0;
    for (int i = 0; i < layout.rows; ++i) {
        for (int j = 0; j < layout.RowLength(i); ++j) {
            const SurfacePartials p
                = form->At(GridParameter(i, layout.rows), GridParameter(j, layout.cols));
            const Curvatures c = CurvaturesOf(p);
            double K = 0;
            double H = 0;
            ClosedForm(g, p.S.x, p.S.y, K, H);
            ASSERT_FALSE(c.degenerate);
            EXPECT_NEAR(
                p.S.z, g.x2 * p.S.x * p.S.x + g.y2 * p.S.y * p.S.y + g.xy * p.S.x * p.S.y, 1e-12);
            EXPECT_NEAR(c.K, K, 1e-9) << g.name << " at " << i << ", " << j;
            EXPECT_NEAR(c.H, H, 1e-9) << g.name << " at " << i << ", " << j;
            EXPECT_NEAR(c.k1 * c.k2, c.K, 1e-9);
            EXPECT_GE(c.k1, c.k2);
            ++checked;
        }
    }
    EXPECT_GT(checked, 100);
}

TEST(ClosedFormCurvature, BezierReproducesDomeAndSaddle)
{
    for (const Graph& g : kGraphs) {
        auto engine = test_nets::SeededEngine(3, 36);
        BuildTensorNet(*engine, BernsteinCoefficients(), g);
        ExpectClosedForm(*engine, kBezier, g);
    }
}

TEST(ClosedFormCurvature, TriangularReproducesDomeAndSaddle)
{
    for (const Graph& g : kGraphs) {
        auto engine = test_nets::SeededEngine(3, 36);
        BuildTriangularNet(*engine, g);
        ExpectClosedForm(*engine, kTriangularBezier, g);
    }
}

TEST(ClosedFormCurvature, BSplineReproducesDomeAndSaddle)
{
    for (const Graph& g : kGraphs) {
        auto engine = test_nets::SeededEngine(3, 36);
        BuildTensorNet(*engine, BSplineCoefficients(), g);
        ExpectClosedForm(*engine, kBSpline, g);
    }
}

// Cardinal with tension 0: the tangents vanish at the net points, so the
// normal has no direction there; the point is marked, with finite zeros.
TEST(DegeneratePoints, AreMarkedWithFiniteValues)
{
    auto engine = test_nets::SeededEngine(9, 36);
    engine->TensionA = 0;
    engine->SurfKind = kCardinal;
    const GridCurvatures grid = AnalyseGrid(*engine);
    const int step = engine->SpanPtsU - 1;
    int marked = 0;
    for (int i = 0; i < grid.layout.rows; ++i) {
        for (int j = 0; j < grid.layout.cols; ++j) {
            const Curvatures& c = grid.At(i, j);
            EXPECT_TRUE(std::isfinite(c.K) && std::isfinite(c.H) && std::isfinite(c.k1)
                && std::isfinite(c.k2) && std::isfinite(c.normal.z));
            const bool onNetLine = i % step == 0 || j % step == 0;
            EXPECT_EQ(c.degenerate, onNetLine) << i << ", " << j;
            marked += c.degenerate;
        }
    }
    EXPECT_GT(marked, 0);
}

TEST(RobustRange, IsThe95thPercentileOfMagnitudes)
{
    GridCurvatures grid;
    grid.layout = { 10, 10, false };
    grid.samples.resize(100);
    for (int k = 0; k < 100; ++k)
        grid.samples[k].K = (k % 2 ? -1 : 1) * (k + 1.0); // |K| = 1 .. 100
    grid.samples[99].degenerate = true; // not counted
    EXPECT_DOUBLE_EQ(RobustRange(grid, CurvatureQuantity::kGaussian), 95.0);
    GridCurvatures flat;
    flat.layout = { 2, 2, false };
    flat.samples.resize(4);
    EXPECT_GT(RobustRange(flat, CurvatureQuantity::kMean), 0);
}

} // namespace

} // namespace surfaces
