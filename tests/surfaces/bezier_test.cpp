#include "surfaces/de_casteljau.h"
#include "surfaces/surface_engine.h"
#include "surfaces/test_nets.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace surfaces {

using namespace test_nets;

namespace {

double Binomial(int n, int k)
{
    double c = 1;
    for (int q = 1; q <= k; ++q)
        c = c * (n - k + q) / q;
    return c;
}

double Bernstein(int i, int n, double t)
{
    return Binomial(n, i) * std::pow(t, i) * std::pow(1 - t, n - i);
}

// S(u, v) = sum of B(i, NetRows-1; u) B(j, NetCols-1; v) Net[i][j].
Point3 BernsteinPatch(const NetData& data, double u, double v)
{
    Point3 sum;
    for (int i = 0; i < data.NetRows; ++i)
        for (int j = 0; j < data.NetCols; ++j)
            sum = sum
                + (Bernstein(i, data.NetRows - 1, u) * Bernstein(j, data.NetCols - 1, v))
                    * data.Net[i][j];
    return sum;
}

Point3 NetColumnCurve(const NetData& data, int column, double t)
{
    std::vector<Point3> points;
    for (int i = 0; i < data.NetRows; ++i)
        points.push_back(data.Net[i][column]);
    return DeCasteljau(points.data(), data.NetRows, t);
}

Point3 NetRowCurve(const NetData& data, int row, double t)
{
    std::vector<Point3> points(data.Net[row], data.Net[row] + data.NetCols);
    return DeCasteljau(points.data(), data.NetCols, t);
}

} // namespace

TEST(DeCasteljau, EndsAndMidpointOfACubic)
{
    // Given the cubic with control points P0..P3
    const Point3 control[4]
        = { Point3(0, 0, 0), Point3(1, 2, 0), Point3(2, 2, 1), Point3(3, 0, 4) };
    auto at = [&control](double t) {
        Point3 work[4] = { control[0], control[1], control[2], control[3] };
        return DeCasteljau(work, 4, t);
    };
    // Then t = 0 and t = 1 give the ends, t = 1/2 gives (P0 + 3 P1 + 3 P2 + P3) / 8
    EXPECT_TRUE(SameBits(at(0), control[0]));
    EXPECT_TRUE(SameBits(at(1), control[3]));
    EXPECT_TRUE(SameBits(at(0.5), Point3(1.5, 1.5, 0.875)));
}

TEST(MyBezier, MatchesTheBernsteinSum)
{
    for (int density : { 5, 6, 36, 99 }) {
        for (std::uint32_t seed : { 3u, 1000u }) {
            auto engine = SeededEngine(seed, density);
            engine->MyBezier();
            const double tolerance = Tolerance(*engine);
            for (int l = 0; l < engine->SampRows; ++l) {
                for (int k = 0; k < engine->SampCols; ++k) {
                    const double u = static_cast<double>(l) / (engine->SampRows - 1);
                    const double v = static_cast<double>(k) / (engine->SampCols - 1);
                    ASSERT_TRUE(Near(engine->Samp[l][k], BernsteinPatch(*engine, u, v), tolerance))
                        << "density " << density << " seed " << seed << " sample " << l << "," << k;
                }
            }
        }
    }
}

TEST(MyBezier, BorderRowAndColumnZeroAreTheNetCurvesExactly)
{
    // Given the default net and grid
    auto engine = SeededEngine(42);
    const Point3 first = engine->Net[0][0];
    // When the patch is evaluated
    engine->MyBezier();
    // Then at u = 0 (row 0) and v = 0 (column 0) only one net row or column counts,
    // and Samp[0][0] is Net[0][0] bit for bit
    EXPECT_TRUE(SameBits(engine->Samp[0][0], first));
    for (int k = 0; k < engine->SampCols; ++k)
        EXPECT_TRUE(SameBits(engine->Samp[0][k],
            NetRowCurve(*engine, 0, static_cast<double>(k) / (engine->SampCols - 1))))
            << "column " << k;
    for (int l = 0; l < engine->SampRows; ++l)
        EXPECT_TRUE(SameBits(engine->Samp[l][0],
            NetColumnCurve(*engine, 0, static_cast<double>(l) / (engine->SampRows - 1))))
            << "row " << l;
}

TEST(MyBezier, FarCornerAndRegularGridUpToRounding)
{
    auto engine = SeededEngine(8);
    engine->MyBezier();
    const int last = engine->SampRows - 1;
    const double tolerance = Tolerance(*engine);
    EXPECT_TRUE(Near(engine->Samp[last][last], engine->Net[5][5], tolerance));
    for (int l = 0; l <= last; ++l) {
        for (int k = 0; k < engine->SampCols; ++k) {
            EXPECT_NEAR(engine->Samp[l][k].x, 2.0 * l / last - 1, tolerance);
            EXPECT_NEAR(engine->Samp[l][k].y, 2.0 * k / (engine->SampCols - 1) - 1, tolerance);
        }
    }
}

TEST(MyBezier, ConstantHeightIsKeptExactly)
{
    for (double z : { 0.0, -0.25, 0.1, 0.25 }) {
        auto engine = EngineWithHeights(ConstantHeights(z));
        engine->MyBezier();
        for (int l = 0; l < engine->SampRows; ++l)
            for (int k = 0; k < engine->SampCols; ++k)
                ASSERT_EQ(engine->Samp[l][k].z, z) << "z " << z << " sample " << l << "," << k;
    }
}

TEST(MyBezier, EarlierGridContentsHaveNoInfluence)
{
    // Given two engines with the same net, one grid zero, one full of NaN
    auto fresh = SeededEngine(17);
    auto used = SeededEngine(17);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    FillSamp(*used, Point3(nan, nan, nan));
    // When both evaluate
    fresh->MyBezier();
    used->MyBezier();
    // Then every sample is written and both grids agree to the bit
    for (int l = 0; l < fresh->SampRows; ++l)
        for (int k = 0; k < fresh->SampCols; ++k)
            ASSERT_TRUE(SameBits(used->Samp[l][k], fresh->Samp[l][k])) << l << "," << k;
}

} // namespace surfaces
