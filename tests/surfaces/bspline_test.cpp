#include "surfaces/clamped_knots.h"
#include "surfaces/surface_engine.h"
#include "surfaces/test_nets.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace surfaces {

using namespace test_nets;

namespace {

constexpr int kDegree = 3;
constexpr double kLastParameter = 0.9999999999;

std::vector<double> ClampedKnots(int n)
{
    std::vector<double> knots(n + 6);
    FillClampedKnots(knots.data(), n);
    return knots;
}

// Gives an engine's basis functions the default 6-point knots for the life of
// the object.
class BasisKnots {
public:
    explicit BasisKnots(SurfaceEngine& engine)
        : engine_(engine)
        , knots_(ClampedKnots(kNetSize))
    {
        engine_.KnotU = knots_.data();
        engine_.KnotV = knots_.data();
    }
    ~BasisKnots()
    {
        engine_.KnotU = nullptr;
        engine_.KnotV = nullptr;
    }
    BasisKnots(const BasisKnots&) = delete;
    BasisKnots& operator=(const BasisKnots&) = delete;

private:
    SurfaceEngine& engine_;
    std::vector<double> knots_;
};

// De Boor's algorithm for the cubic curve of points over knots at t in [0, 1):
// locate the span [K[s], K[s+1]) and blend the four points of that span.
Point3 DeBoor(const std::vector<Point3>& points, const std::vector<double>& knots, double t)
{
    const int n = static_cast<int>(points.size());
    int s = kDegree;
    while (s < n - 1 && t >= knots[s + 1])
        ++s;
    Point3 d[kDegree + 1];
    for (int j = 0; j <= kDegree; ++j)
        d[j] = points[j + s - kDegree];
    for (int r = 1; r <= kDegree; ++r) {
        for (int j = kDegree; j >= r; --j) {
            const double left = knots[j + s - kDegree];
            const double alpha = (t - left) / (knots[j + 1 + s - r] - left);
            d[j] = (1 - alpha) * d[j - 1] + alpha * d[j];
        }
    }
    return d[kDegree];
}

// The tensor-product surface by de Boor: each net row along v, then the
// resulting points along u.
Point3 DeBoorSurface(const NetData& data, double u, double v)
{
    const std::vector<double> knotsU = ClampedKnots(data.NetRows);
    const std::vector<double> knotsV = ClampedKnots(data.NetCols);
    std::vector<Point3> rowPoints;
    for (int m = 0; m < data.NetRows; ++m) {
        const std::vector<Point3> row(data.Net[m], data.Net[m] + data.NetCols);
        rowPoints.push_back(DeBoor(row, knotsV, v));
    }
    return DeBoor(rowPoints, knotsU, u);
}

double SampleParameter(int index, int count)
{
    const double t = static_cast<double>(index) / (count - 1);
    return t == 1 ? kLastParameter : t;
}

} // namespace

TEST(ClampedKnots, FourEndKnotsAndEvenInteriorOnes)
{
    struct Case {
        int n;
        std::vector<double> knots;
    };
    const Case cases[] = {
        { 4, { 0, 0, 0, 0, 1, 1, 1, 1, 1, 1 } },
        { 6, { 0, 0, 0, 0, 1.0 / 3, 2.0 / 3, 1, 1, 1, 1, 1, 1 } },
        { 7, { 0, 0, 0, 0, 0.25, 0.5, 0.75, 1, 1, 1, 1, 1, 1 } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClampedKnots(c.n), c.knots) << "n = " << c.n;
}

TEST(KoefNu, BasisNearTheEndOfTheLastSpan)
{
    // Given the default knots, at the parameter that stands in for 1
    auto engine = SeededEngine(1);
    BasisKnots knots(*engine);
    // Then only the last four basis functions are non-zero, N(5,3) nearly 1
    struct Case {
        int i;
        double value;
    };
    const Case cases[] = { { 2, 4.5e-30 }, { 3, 1.35e-19 }, { 4, 9.0e-10 } };
    for (const Case& c : cases)
        EXPECT_NEAR(engine->KoefNu(kDegree, c.i, kLastParameter), c.value, 1e-6 * c.value)
            << "N(" << c.i << ",3)";
    EXPECT_NEAR(engine->KoefNu(kDegree, 5, kLastParameter), 0.9999999991, 1e-15);
    EXPECT_EQ(engine->KoefNu(kDegree, 0, kLastParameter), 0.0);
    EXPECT_EQ(engine->KoefNu(kDegree, 1, kLastParameter), 0.0);
    // At 1 itself every span is open at its right end, so all vanish
    for (int i = 0; i < kNetSize; ++i)
        EXPECT_EQ(engine->KoefNv(kDegree, i, 1.0), 0.0) << "N(" << i << ",3)(1)";
}

TEST(KoefNu, SpansAreClosedOnTheLeft)
{
    // An interior knot belongs to the span that starts at it.
    auto engine = SeededEngine(1);
    BasisKnots knots(*engine);
    EXPECT_EQ(engine->KoefNu(0, 3, 1.0 / 3), 0.0);
    EXPECT_EQ(engine->KoefNu(0, 4, 1.0 / 3), 1.0);
    EXPECT_EQ(engine->KoefNv(0, 4, 2.0 / 3), 0.0);
    EXPECT_EQ(engine->KoefNv(0, 5, 2.0 / 3), 1.0);
    // At u = 0 only the first cubic is non-zero, and it is exactly 1
    EXPECT_EQ(engine->KoefNu(kDegree, 0, 0.0), 1.0);
    for (int i = 1; i < kNetSize; ++i)
        EXPECT_EQ(engine->KoefNu(kDegree, i, 0.0), 0.0) << "N(" << i << ",3)(0)";
}

TEST(KoefNu, PartitionOfUnity)
{
    auto engine = SeededEngine(1);
    BasisKnots knots(*engine);
    for (double t : { 0.0, 1e-12, 0.1, 1.0 / 3, 0.5, 2.0 / 3, 0.9, kLastParameter }) {
        double sumU = 0;
        double sumV = 0;
        for (int i = 0; i < kNetSize; ++i) {
            const double value = engine->KoefNu(kDegree, i, t);
            EXPECT_GE(value, 0.0);
            sumU += value;
            sumV += engine->KoefNv(kDegree, i, t);
        }
        EXPECT_NEAR(sumU, 1.0, 4 * std::numeric_limits<double>::epsilon()) << "t = " << t;
        EXPECT_EQ(sumV, sumU) << "t = " << t;
    }
}

TEST(MyBSpline, MatchesDeBoorEvaluation)
{
    for (int density : { 5, 6, 36, 99 }) {
        for (std::uint32_t seed : { 6u, 31337u }) {
            auto engine = SeededEngine(seed, density);
            engine->MyBSpline();
            const double tolerance = Tolerance(*engine);
            for (int i = 0; i < engine->SampRows; ++i) {
                for (int j = 0; j < engine->SampCols; ++j) {
                    const Point3 expected = DeBoorSurface(*engine,
                        SampleParameter(i, engine->SampRows), SampleParameter(j, engine->SampCols));
                    ASSERT_TRUE(Near(engine->Samp[i][j], expected, tolerance))
                        << "density " << density << " seed " << seed << " sample " << i << "," << j;
                }
            }
        }
    }
}

TEST(MyBSpline, FirstRowAndColumnDependOnlyOnTheirNetBorder)
{
    // Given two nets that differ everywhere except in net row 0 and column 0
    auto original = SeededEngine(404);
    auto changed = SeededEngine(404);
    for (int m = 1; m < kNetSize; ++m)
        for (int n = 1; n < kNetSize; ++n)
            changed->Net[m][n] = Point3(9, 9, 9);
    // When both are evaluated
    original->MyBSpline();
    changed->MyBSpline();
    // Then sample row 0 and column 0 agree to the bit, and Samp[0][0] is Net[0][0]
    EXPECT_TRUE(SameBits(original->Samp[0][0], original->Net[0][0]));
    for (int k = 0; k < original->SampCols; ++k) {
        EXPECT_TRUE(SameBits(original->Samp[0][k], changed->Samp[0][k])) << "column " << k;
        EXPECT_TRUE(SameBits(original->Samp[k][0], changed->Samp[k][0])) << "row " << k;
    }
    EXPECT_FALSE(SameBits(original->Samp[1][1], changed->Samp[1][1]));
}

TEST(MyBSpline, LastRowLiesJustShortOfTheEndCurve)
{
    // The last row is evaluated at 0.9999999999: about 1e-9 of the net's extent
    // from the curve of net row 5, but not on it.
    auto engine = SeededEngine(77);
    engine->MyBSpline();
    const int last = engine->SampRows - 1;
    const double extent = NetExtent(*engine);
    EXPECT_TRUE(Near(engine->Samp[last][last], engine->Net[5][5], 1e-8 * extent));
    EXPECT_FALSE(Near(engine->Samp[last][last], engine->Net[5][5], 1e-12 * extent));
}

TEST(MyBSpline, ConstantHeightAndEveryOldSampleOverwritten)
{
    // Given a flat net and a grid full of NaN
    constexpr double kHeight = 0.125;
    auto engine = EngineWithHeights(ConstantHeights(kHeight));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    FillSamp(*engine, Point3(nan, nan, nan));
    // When evaluated
    engine->MyBSpline();
    // Then every sample has that height to double precision, and the knots
    // are gone again
    for (int i = 0; i < engine->SampRows; ++i)
        for (int j = 0; j < engine->SampCols; ++j)
            ASSERT_NEAR(engine->Samp[i][j].z, kHeight, Tolerance(*engine)) << i << "," << j;
    EXPECT_EQ(engine->KnotU, nullptr);
    EXPECT_EQ(engine->KnotV, nullptr);
}

} // namespace surfaces
