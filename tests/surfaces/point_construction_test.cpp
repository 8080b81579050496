#include "support/evaluator_forms.h"
#include "surfaces/beta_spline.h"
#include "surfaces/float_tolerance.h"
#include "surfaces/point_construction.h"
#include "surfaces/test_nets.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <tuple>
#include <vector>

namespace surfaces {

namespace {

using test_nets::Near;
using test_nets::SameBits;
using test_nets::SeededEngine;
using test_nets::Tolerance;

// Parameters off every sample grid, inside the triangle u + v <= 1 too.
constexpr double kOffGrid[][2] = { { 0.13, 0.29 }, { 0.41, 0.07 }, { 0.27, 0.55 } };

double Binomial(int n, int k)
{
    double b = 1;
    for (int i = 1; i <= k; ++i)
        b = b * (n - k + i) / i;
    return b;
}

double Bernstein(int n, int i, double t)
{
    return Binomial(n, i) * std::pow(t, i) * std::pow(1 - t, n - i);
}

// ---- The point is the evaluator's sample --------------------------------------

struct ParameterSet {
    const char* name;
    float tension, beta1, beta2;
};
constexpr ParameterSet kParameterSets[] = {
    { "defaults", 0.5f, 1.0f, 0.0f },
    { "skewed", 0.3f, 2.5f, 4.0f },
};

class ConstructionAtSamples
    : public testing::TestWithParam<std::tuple<EvaluatorForms, int, ParameterSet>> { };

TEST_P(ConstructionAtSamples, FinalPointHasTheBitsOfEverySample)
{
    // Given an evaluated surface
    const auto [form, density, parameters] = GetParam();
    auto engine = SeededEngine(2024, density);
    engine->TensionA = parameters.tension;
    engine->Beta1 = parameters.beta1;
    engine->Beta2 = parameters.beta2;
    engine->SurfKind = form.kind;
    form.RunFast(*engine);
    // When the point of every sample's parameters is constructed, then it is
    // that sample, bit for bit
    const SampleLayout layout = engine->Layout();
    int checked = 0;
    for (int i = 0; i < layout.rows; ++i)
        for (int j = 0; j < layout.RowLength(i); ++j) {
            const double u = static_cast<double>(i) / (layout.rows - 1);
            const double v = static_cast<double>(j) / (layout.cols - 1);
            const Point3 point = ConstructPoint(*engine, form.kind, u, v).point;
            ASSERT_TRUE(SameBits(point, engine->Samp[i][j])) << "sample " << i << ", " << j;
            ++checked;
        }
    EXPECT_GT(checked, 0);
}

INSTANTIATE_TEST_SUITE_P(AllKinds, ConstructionAtSamples,
    testing::Combine(testing::ValuesIn(kEvaluatorForms), testing::Values(5, 6, 36),
        testing::ValuesIn(kParameterSets)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).Name()) + "_density"
            + std::to_string(std::get<1>(info.param)) + "_" + std::get<2>(info.param).name;
    });

// ---- Level sizes ---------------------------------------------------------------

TEST(PointConstruction, LevelSizesOfEveryKind)
{
    auto engine = SeededEngine(7);
    struct Case {
        SurfaceKind kind;
        std::vector<int> sizes; // points per level
        bool triangular;
    };
    const Case cases[] = {
        { kBezier, { 36, 25, 16, 9, 4, 1 }, false },
        { kTriangularBezier, { 21, 15, 10, 6, 3, 1 }, true },
        { kCardinal, { 16 }, false },
        { kBetaSpline, { 16 }, false },
        { kBSpline, { 16, 9, 4, 1 }, false },
        { kCoons, {}, false },
    };
    for (const Case& c : cases) {
        const PointConstruction construction = ConstructPoint(*engine, c.kind, 0.2, 0.3);
        ASSERT_EQ(construction.levels.size(), c.sizes.size()) << SurfaceKindName(c.kind);
        for (std::size_t k = 0; k < c.sizes.size(); ++k) {
            const ConstructionLevel& level = construction.levels[k];
            EXPECT_EQ(static_cast<int>(level.points.size()), c.sizes[k]) << SurfaceKindName(c.kind);
            EXPECT_EQ(level.triangular, c.triangular);
            if (!c.triangular) {
                EXPECT_EQ(level.rows * level.cols, c.sizes[k]);
            }
        }
    }
}

// ---- Each level against an independent recomputation ---------------------------

TEST(PointConstruction, BezierLevelsAreThePatchesOfTheSubNets)
{
    auto engine = SeededEngine(31);
    const double tolerance = Tolerance(*engine);
    for (const auto& uv : kOffGrid) {
        const double u = uv[0], v = uv[1];
        const PointConstruction c = ConstructPoint(*engine, kBezier, u, v);
        for (int k = 0; k < 6; ++k) {
            const ConstructionLevel& level = c.levels[k];
            ASSERT_EQ(level.rows, 6 - k);
            for (int a = 0; a < level.rows; ++a)
                for (int b = 0; b < level.cols; ++b) {
                    // Point (a, b) of level k: the degree-k patch of Net[a..a+k][b..b+k].
                    Point3 expected;
                    for (int s = 0; s <= k; ++s)
                        for (int t = 0; t <= k; ++t)
                            expected = expected
                                + (Bernstein(k, s, u) * Bernstein(k, t, v))
                                    * engine->Net[a + s][b + t];
                    EXPECT_TRUE(Near(level.At(a, b), expected, tolerance))
                        << "level " << k << " point " << a << ", " << b;
                }
        }
        EXPECT_TRUE(SameBits(c.levels.back().points[0], c.point));
    }
}

TEST(PointConstruction, TriangularLevelsAreThePatchesOfTheSubTriangles)
{
    auto engine = SeededEngine(31);
    const double tolerance = test_nets::FloatWeightTolerance(*engine);
    for (const auto& uv : kOffGrid) {
        const PointConstruction c = ConstructPoint(*engine, kTriangularBezier, uv[0], uv[1]);
        const double u = c.weightU, v = c.weightV, w = c.weightW;
        EXPECT_NEAR(u + v + w, 1.0, 1e-7);
        for (int k = 0; k <= 5; ++k) {
            const ConstructionLevel& level = c.levels[k];
            const int side = 6 - k;
            for (int a = 0; a < side; ++a)
                for (int b = 0; a + b < side; ++b) {
                    // Node (a, b) of level k: the degree-k patch of the sub-triangle at (a, b).
                    Point3 expected;
                    for (int s = 0; s <= k; ++s)
                        for (int t = 0; s + t <= k; ++t) {
                            const double coefficient = Binomial(k, s) * Binomial(k - s, t)
                                * std::pow(u, s) * std::pow(v, t) * std::pow(w, k - s - t);
                            expected = expected + coefficient * engine->Net[a + s][b + t];
                        }
                    EXPECT_TRUE(Near(level.At(a, b), expected, tolerance))
                        << "level " << k << " node " << a << ", " << b;
                }
        }
    }
}

// The cubic polynomial through four (parameter, point) pairs, as power
// coefficients c[0] + c[1] t + c[2] t^2 + c[3] t^3 (Lagrange's form expanded).
std::array<Point3, 4> CubicThrough(const double t[4], const Point3 p[4])
{
    std::array<Point3, 4> c {};
    for (int a = 0; a < 4; ++a) {
        // l_a(t) = prod over b != a of (t - t_b) / (t_a - t_b), expanded.
        double poly[4] = { 1, 0, 0, 0 };
        double denominator = 1;
        int degree = 0;
        for (int b = 0; b < 4; ++b) {
            if (b == a)
                continue;
            for (int d = degree + 1; d >= 1; --d)
                poly[d] = poly[d - 1] - t[b] * poly[d];
            poly[0] = -t[b] * poly[0];
            ++degree;
            denominator *= t[a] - t[b];
        }
        for (int d = 0; d < 4; ++d)
            c[d] = c[d] + (poly[d] / denominator) * p[a];
    }
    return c;
}

// The blossom b(x0, x1, x2) of a cubic with power coefficients c:
// c0 + c1 e1 / 3 + c2 e2 / 3 + c3 e3 with the elementary symmetric e1, e2, e3.
Point3 Blossom(const std::array<Point3, 4>& c, const double x[3])
{
    const double e1 = x[0] + x[1] + x[2];
    const double e2 = x[0] * x[1] + x[0] * x[2] + x[1] * x[2];
    const double e3 = x[0] * x[1] * x[2];
    return ((c[0] + (e1 / 3) * c[1]) + (e2 / 3) * c[2]) + e3 * c[3];
}

// The de Boor points are blossom values: point (a, b) of level r is the
// surface piece's blossom at the knots K[i+1 .. i+3-r] and r copies of u
// along u (i the point's control index), the same along v. The piece's
// polynomial is read off four by four surface points computed by the plain
// basis sum, so the check shares nothing with the de Boor steps.
TEST(PointConstruction, BSplineDeBoorPointsAreBlossomValues)
{
    auto engine = SeededEngine(5);
    const double knots[] = { 0, 0, 0, 0, 1.0 / 3, 2.0 / 3, 1, 1, 1, 1 };
    const double tolerance = 1e-11 * test_nets::NetExtent(*engine);
    for (const auto& uv : kOffGrid) {
        const double u = uv[0], v = uv[1];
        const PointConstruction c = ConstructPoint(*engine, kBSpline, u, v);
        ASSERT_TRUE(c.knotU[0] <= u && u < c.knotU[1]);
        ASSERT_TRUE(c.knotV[0] <= v && v < c.knotV[1]);
        EXPECT_EQ(c.knotU[0], knots[c.spanRow]);
        EXPECT_EQ(c.knotV[0], knots[c.spanCol]);

        // The piece's power coefficients in u, then v, from 4 x 4 surface points.
        double tu[4], tv[4];
        for (int s = 0; s < 4; ++s) {
            tu[s] = c.knotU[0] + (c.knotU[1] - c.knotU[0]) * (0.1 + 0.25 * s);
            tv[s] = c.knotV[0] + (c.knotV[1] - c.knotV[0]) * (0.1 + 0.25 * s);
        }
        std::array<std::array<Point3, 4>, 4> alongV; // [s][q]: coefficient q of v at tu[s]
        for (int s = 0; s < 4; ++s) {
            Point3 points[4];
            for (int t = 0; t < 4; ++t)
                points[t] = SurfacePointAt(*engine, kBSpline, tu[s], tv[t]);
            alongV[s] = CubicThrough(tv, points);
        }
        std::array<std::array<Point3, 4>, 4> coefficient; // [q][p]: of v^q, u^p
        for (int q = 0; q < 4; ++q) {
            const Point3 points[4] = { alongV[0][q], alongV[1][q], alongV[2][q], alongV[3][q] };
            coefficient[q] = CubicThrough(tu, points);
        }

        for (int r = 0; r <= 3; ++r) {
            const ConstructionLevel& level = c.levels[r];
            for (int a = 0; a < level.rows; ++a)
                for (int b = 0; b < level.cols; ++b) {
                    const int iu = c.firstRow + r + a;
                    const int iv = c.firstCol + r + b;
                    double xu[3], xv[3];
                    for (int x = 0; x < 3; ++x) {
                        xu[x] = x < 3 - r ? knots[iu + 1 + x] : u;
                        xv[x] = x < 3 - r ? knots[iv + 1 + x] : v;
                    }
                    Point3 byV[4];
                    for (int q = 0; q < 4; ++q)
                        byV[q] = Blossom(coefficient[q], xu);
                    const std::array<Point3, 4> inV = { byV[0], byV[1], byV[2], byV[3] };
                    EXPECT_TRUE(Near(level.At(a, b), Blossom(inV, xv), tolerance))
                        << "level " << r << " point " << a << ", " << b << " at " << u << ", " << v;
                }
        }
        EXPECT_TRUE(Near(c.levels.back().points[0], c.point, Tolerance(*engine)));
        // The active points are the net block of the knot intervals, their
        // basis values sum to 1.
        for (int a = 0; a < 4; ++a)
            for (int b = 0; b < 4; ++b)
                EXPECT_TRUE(
                    SameBits(c.levels[0].At(a, b), engine->Net[c.firstRow + a][c.firstCol + b]));
        EXPECT_NEAR(c.weightsU[0] + c.weightsU[1] + c.weightsU[2] + c.weightsU[3], 1.0, 1e-15);
    }
}

// The closed forms of the span weights, and the point as their weighted sum
// of the active points, which are the FantomV block of the span.
TEST(PointConstruction, SpanWeightsAreTheClosedForms)
{
    auto engine = SeededEngine(11);
    engine->TensionA = 0.3f;
    engine->Beta1 = 1.7f;
    engine->Beta2 = 0.6f;
    const double a = engine->TensionA;
    auto cardinal = [a](double p) {
        return std::array<double, 4> { -a * p * p * p + 2 * a * p * p - a * p,
            (2 - a) * p * p * p + (a - 3) * p * p + 1,
            (3 - 2 * a) * p * p + (a - 2) * p * p * p + a * p, a * p * p * p - a * p * p };
    };
    const double b1 = engine->Beta1, b2 = engine->Beta2;
    const double delta = 2 * b1 * b1 * b1 + 4 * b1 * b1 + 4 * b1 + b2 + 2;
    auto beta = [&](double t) {
        return std::array<double, 4> { 2 * b1 * b1 * b1 * std::pow(1 - t, 3) / delta,
            (2 * b1 * b1 * b1 * t * (t * t - 3 * t + 3) + 2 * b1 * b1 * (t * t * t - 3 * t * t + 2)
                + 2 * b1 * (t * t * t - 3 * t + 2) + b2 * (2 * t * t * t - 3 * t * t + 1))
                / delta,
            (2 * b1 * b1 * t * t * (3 - t) + 2 * b1 * t * (3 - t * t) + b2 * t * t * (3 - 2 * t)
                + 2 * (1 - t * t * t))
                / delta,
            2 * t * t * t / delta };
    };
    struct Case {
        SurfaceKind kind;
        double weightTolerance;
    };
    for (const Case& k : { Case { kCardinal, 4e-7 }, Case { kBetaSpline, 1e-14 } }) {
        for (const auto& uv : kOffGrid) {
            const PointConstruction c = ConstructPoint(*engine, k.kind, uv[0], uv[1]);
            // The span holds the parameter: u * 5 lies in [span - 1, span].
            EXPECT_NEAR(c.spanRow - 1 + c.localU, uv[0] * 5, 1e-14);
            EXPECT_NEAR(c.spanCol - 1 + c.localV, uv[1] * 5, 1e-14);
            const auto wu = k.kind == kCardinal ? cardinal(c.localU) : beta(c.localU);
            const auto wv = k.kind == kCardinal ? cardinal(c.localV) : beta(c.localV);
            Point3 sum;
            for (int s = 0; s < 4; ++s) {
                EXPECT_NEAR(c.weightsU[s], wu[s], k.weightTolerance) << SurfaceKindName(k.kind);
                EXPECT_NEAR(c.weightsV[s], wv[s], k.weightTolerance) << SurfaceKindName(k.kind);
                for (int t = 0; t < 4; ++t) {
                    const Point3& active = c.levels[0].At(s, t);
                    EXPECT_TRUE(
                        SameBits(active, engine->FantomV(c.spanRow - 2 + s, c.spanCol - 2 + t)));
                    sum = sum + (wu[s] * wv[t]) * active;
                }
            }
            EXPECT_TRUE(Near(sum, c.point, test_nets::FloatWeightTolerance(*engine)))
                << SurfaceKindName(k.kind);
        }
    }
}

// The Coons parts: the border points lie on the Bezier curves of the net's
// border lines, the corner blend is the Hermite form of the corner curves,
// and the point is (A1 + A2) - Cc.
TEST(PointConstruction, CoonsPartsAreTheBorderCurvesAndBlends)
{
    auto engine = SeededEngine(13);
    const double tolerance = Tolerance(*engine);
    auto hermite = [](const std::array<Point3, 4>& p, double t) {
        const double h00 = 2 * t * t * t - 3 * t * t + 1, h10 = t * t * t - 2 * t * t + t;
        const double h01 = -2 * t * t * t + 3 * t * t, h11 = t * t * t - t * t;
        return ((h00 * p[0] + h10 * p[1]) + h11 * p[2]) + h01 * p[3];
    };
    auto curve = [&](bool row, int line, double t) {
        Point3 sum;
        for (int k = 0; k < 6; ++k)
            sum = sum + Bernstein(5, k, t) * (row ? engine->Net[line][k] : engine->Net[k][line]);
        return sum;
    };
    for (const auto& uv : kOffGrid) {
        const double u = uv[0], v = uv[1];
        const PointConstruction c = ConstructPoint(*engine, kCoons, u, v);
        EXPECT_TRUE(Near(c.borderPoints[0], curve(false, 0, u), tolerance));
        EXPECT_TRUE(Near(c.borderPoints[1], curve(false, 5, u), tolerance));
        EXPECT_TRUE(Near(c.borderPoints[2], curve(true, 0, v), tolerance));
        EXPECT_TRUE(Near(c.borderPoints[3], curve(true, 5, v), tolerance));
        const auto& n = engine->Net;
        const std::array<Point3, 4> g0 = { n[0][0], n[1][0] - n[0][0], n[4][0] - n[5][0], n[5][0] };
        EXPECT_TRUE(Near(c.cornerCurves[0], hermite(g0, u), tolerance));
        EXPECT_TRUE(Near(c.cornerBlend, hermite(c.cornerCurves, v), tolerance));
        EXPECT_TRUE(SameBits(c.point, (c.blendU + c.blendV) - c.cornerBlend));
    }
}

// Between the samples the construction is the same surface: a point half way
// between two samples lies within a sample step's chord error of them.
TEST(PointConstruction, OffGridPointsLieBetweenTheirSamples)
{
    for (const EvaluatorForms& form : kEvaluatorForms) {
        auto engine = SeededEngine(17, 36);
        form.RunFast(*engine);
        const int i = 10, j = 12;
        const double step = 1.0 / 35;
        const Point3 mid = SurfacePointAt(*engine, form.kind, (i + 0.5) * step, (j + 0.5) * step);
        const Point3 corners = 0.25
            * (((engine->Samp[i][j] + engine->Samp[i + 1][j]) + engine->Samp[i][j + 1])
                + engine->Samp[i + 1][j + 1]);
        EXPECT_TRUE(Near(mid, corners, 0.01)) << form.Name();
    }
}

// ---- The frame -------------------------------------------------------------------

TEST(SurfaceFrame, TiltedPlaneHasThePlaneNormalEverywhere)
{
    // Given a net on the plane z = 0.1 x - 0.2 y + 0.05
    auto engine = SeededEngine(3);
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j) {
            Point3& p = engine->Net[i][j];
            p.z = 0.1 * p.x - 0.2 * p.y + 0.05;
        }
    const double length = std::sqrt(1 + 0.01 + 0.04);
    const Point3 expected(-0.1 / length, 0.2 / length, 1 / length);
    for (const EvaluatorForms& form : kEvaluatorForms) {
        for (const auto& uv : { std::array<double, 2> { 0, 0 }, std::array<double, 2> { 0.3, 0.4 },
                 std::array<double, 2> { 1, 0 } }) {
            // When the frame is taken, then the normal is the plane's, and
            // the derivatives lie in the plane
            const SurfaceFrame frame = SurfaceFrameAt(*engine, form.kind, uv[0], uv[1]);
            EXPECT_TRUE(Near(frame.normal, expected, 1e-5)) << form.Name() << " " << uv[0];
            EXPECT_NEAR(frame.du.z, 0.1 * frame.du.x - 0.2 * frame.du.y, 1e-5) << form.Name();
            EXPECT_GT(frame.du.x, 0) << form.Name();
            EXPECT_GT(frame.dv.y, 0) << form.Name();
        }
    }
}

TEST(SurfaceFrame, BezierDerivativesOfTheRegularGrid)
{
    // The Bezier patch keeps x = 2u - 1 and y = 2v - 1 (linear precision),
    // so its derivatives have x and y parts 2 and 0.
    auto engine = SeededEngine(9);
    const SurfaceFrame frame = SurfaceFrameAt(*engine, kBezier, 0.37, 0.61);
    EXPECT_NEAR(frame.du.x, 2, 1e-9);
    EXPECT_NEAR(frame.du.y, 0, 1e-9);
    EXPECT_NEAR(frame.dv.y, 2, 1e-9);
    EXPECT_NEAR(std::hypot(frame.normal.x, std::hypot(frame.normal.y, frame.normal.z)), 1, 1e-12);
}

} // namespace

} // namespace surfaces
