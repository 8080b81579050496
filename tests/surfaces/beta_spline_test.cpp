#include "surfaces/beta_spline.h"
#include "surfaces/test_nets.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace surfaces {

namespace {

using test_nets::Near;
using test_nets::SeededEngine;
using test_nets::Tolerance;

using Basis = std::array<double, 4>;
using BasisFunction = std::function<Basis(double t)>;

struct Shape {
    float beta1;
    float beta2;
};

// Shapes with bias and tension away from the defaults (all exact floats).
constexpr Shape kShapes[] = { { 1.0f, 0.0f }, { 2.0f, 3.0f }, { 0.5f, 10.0f }, { 1.5f, 0.25f } };

// The uniform cubic B-spline basis.
Basis UniformBSplineBasis(double t)
{
    const double s = 1 - t;
    return { s * s * s / 6, (3 * t * t * t - 6 * t * t + 4) / 6,
        (-3 * t * t * t + 3 * t * t + 3 * t + 1) / 6, t * t * t / 6 };
}

// The Beta-spline basis functions in their polynomial form.
Basis BetaBasisFunctions(double b1, double b2, double t)
{
    const double delta = 2 * b1 * b1 * b1 + 4 * b1 * b1 + 4 * b1 + b2 + 2;
    const double t2 = t * t;
    const double t3 = t2 * t;
    return {
        2 * b1 * b1 * b1 * (1 - t) * (1 - t) * (1 - t) / delta,
        (2 * b1 * b1 * b1 * t * (t2 - 3 * t + 3) + 2 * b1 * b1 * (t3 - 3 * t2 + 2)
            + 2 * b1 * (t3 - 3 * t + 2) + b2 * (2 * t3 - 3 * t2 + 1))
            / delta,
        (2 * b1 * b1 * t2 * (3 - t) + 2 * b1 * t * (3 - t2) + b2 * t2 * (3 - 2 * t) + 2 * (1 - t3))
            / delta,
        2 * t3 / delta,
    };
}

// The tensor-product surface of basis at local (u, v) of the patch between net
// rows i-1..i and columns j-1..j, over the net with its border repeated.
Point3 PatchPoint(const NetData& data, const BasisFunction& basis, int i, int j, double u, double v)
{
    const Basis bu = basis(u);
    const Basis bv = basis(v);
    Point3 sum;
    for (int a = 0; a < 4; ++a)
        for (int b = 0; b < 4; ++b) {
            const int row = std::clamp(i - 2 + a, 0, data.NetRows - 1);
            const int col = std::clamp(j - 2 + b, 0, data.NetCols - 1);
            sum = sum + (bu[a] * bv[b]) * data.Net[row][col];
        }
    return sum;
}

void ExpectSurfaceIs(const SurfaceEngine& engine, const BasisFunction& basis)
{
    const int stepsU = engine.SpanPtsU - 1;
    const int stepsV = engine.SpanPtsV - 1;
    for (int i = 1; i < engine.NetRows; ++i)
        for (int j = 1; j < engine.NetCols; ++j)
            for (int m = 0; m <= stepsU; ++m)
                for (int n = 0; n <= stepsV; ++n)
                    ASSERT_TRUE(Near(engine.Samp[(i - 1) * stepsU + m][(j - 1) * stepsV + n],
                        PatchPoint(engine, basis, i, j, double(m) / stepsU, double(n) / stepsV),
                        Tolerance(engine)))
                        << "patch " << i << ", " << j << " sample " << m << ", " << n;
}

TEST(BetaSpline, DefaultBasisMatrix)
{
    // Given the default bias 1 and tension 0
    // When the basis is built
    const BetaBasis basis = MakeBetaBasis(1.0f, 0.0f);
    // Then delta is 12 and M has the uniform B-spline rows times 12
    EXPECT_EQ(basis.delta, 12.0);
    const double expected[4][4]
        = { { -2, 6, -6, 2 }, { 6, -12, 6, 0 }, { -6, 0, 6, 0 }, { 2, 8, 2, 0 } };
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(basis.M[r][c], expected[r][c]) << "row " << r << " column " << c;
}

TEST(BetaSpline, BasisMatrixColumnsAreTheBasisFunctions)
{
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(testing::Message() << "beta1 " << shape.beta1 << ", beta2 " << shape.beta2);
        // Given the basis matrix of a shape
        const BetaBasis basis = MakeBetaBasis(shape.beta1, shape.beta2);
        for (double t : { 0.0, 0.3, 0.75, 1.0 }) {
            // When its columns are evaluated at t and divided by delta
            const double powers[4] = { t * t * t, t * t, t, 1 };
            const Basis expected = BetaBasisFunctions(shape.beta1, shape.beta2, t);
            double sum = 0;
            for (int a = 0; a < 4; ++a) {
                double value = 0;
                for (int r = 0; r < 4; ++r)
                    value += powers[r] * basis.M[r][a];
                value /= basis.delta;
                sum += value;
                // Then they are the polynomial basis functions, summing to 1
                EXPECT_NEAR(value, expected[a], test_nets::kRelativeTolerance)
                    << "t " << t << " column " << a;
            }
            EXPECT_NEAR(sum, 1.0, test_nets::kRelativeTolerance) << "t " << t;
        }
    }
}

TEST(BetaSpline, DefaultsGiveTheUniformBSplineOfTheNetWithDoubledBorders)
{
    for (int density : { 5, 18, 36 }) {
        SCOPED_TRACE(testing::Message() << "density " << density);
        // Given a random net and the default shape
        auto engine = SeededEngine(2024, density);
        // When the Beta-spline surface is evaluated
        engine->BetaSpline();
        // Then it is the uniform cubic B-spline surface
        ExpectSurfaceIs(*engine, UniformBSplineBasis);
    }
}

TEST(BetaSpline, MatchesThePolynomialBasisForEveryShape)
{
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(testing::Message() << "beta1 " << shape.beta1 << ", beta2 " << shape.beta2);
        // Given a random net and a shape
        auto engine = SeededEngine(555, 18);
        engine->Beta1 = shape.beta1;
        engine->Beta2 = shape.beta2;
        // When the Beta-spline surface is evaluated
        engine->BetaSpline();
        // Then every patch is the tensor product of the basis functions
        ExpectSurfaceIs(
            *engine, [shape](double t) { return BetaBasisFunctions(shape.beta1, shape.beta2, t); });
    }
}

TEST(BetaSpline, DefaultCornerSamplesBlendTheFourCornerPoints)
{
    // Given a random net and the default shape
    auto engine = SeededEngine(8, 36);
    // When the Beta-spline surface is evaluated
    engine->BetaSpline();
    // Then each corner sample is (25 N_corner + 5 (two neighbours) + 1 diagonal) / 36
    Point3** net = engine->Net;
    const Point3 first
        = (25.0 / 36) * net[0][0] + (5.0 / 36) * (net[0][1] + net[1][0]) + (1.0 / 36) * net[1][1];
    const Point3 last
        = (25.0 / 36) * net[5][5] + (5.0 / 36) * (net[5][4] + net[4][5]) + (1.0 / 36) * net[4][4];
    EXPECT_TRUE(Near(engine->Samp[0][0], first, Tolerance(*engine)));
    EXPECT_TRUE(
        Near(engine->Samp[engine->SampRows - 1][engine->SampCols - 1], last, Tolerance(*engine)));
}

TEST(BetaSpline, ConstantHeightStaysConstantForEveryShape)
{
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(testing::Message() << "beta1 " << shape.beta1 << ", beta2 " << shape.beta2);
        // Given a net of one height
        auto engine = test_nets::EngineWithHeights(test_nets::ConstantHeights(0.125), 18);
        engine->Beta1 = shape.beta1;
        engine->Beta2 = shape.beta2;
        // When the Beta-spline surface is evaluated
        engine->BetaSpline();
        // Then every sample has that height
        for (int i = 0; i < engine->SampRows; ++i)
            for (int j = 0; j < engine->SampCols; ++j)
                ASSERT_NEAR(engine->Samp[i][j].z, 0.125, Tolerance(*engine))
                    << "sample " << i << ", " << j;
    }
}

TEST(BetaSpline, ZeroDeltaGivesTheOriginEverywhere)
{
    // Given beta1 = -1 and beta2 = 0, where delta = -2 + 4 - 4 + 0 + 2 = 0
    auto engine = SeededEngine(3, 36);
    engine->Beta1 = -1.0f;
    engine->Beta2 = 0.0f;
    test_nets::FillSamp(*engine, Point3(NAN, NAN, NAN));
    ASSERT_EQ(MakeBetaBasis(engine->Beta1, engine->Beta2).delta, 0.0);
    // When the Beta-spline surface is evaluated
    engine->BetaSpline();
    // Then every sample is (0, 0, 0)
    for (int i = 0; i < engine->SampRows; ++i)
        for (int j = 0; j < engine->SampCols; ++j) {
            const Point3& p = engine->Samp[i][j];
            ASSERT_TRUE(p.x == 0 && p.y == 0 && p.z == 0) << "sample " << i << ", " << j;
        }
}

} // namespace

} // namespace surfaces
