#include "surfaces/test_nets.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace surfaces {

namespace {

using test_nets::Near;
using test_nets::SameBits;
using test_nets::SeededEngine;
using test_nets::Tolerance;

using Grid = std::vector<std::vector<Point3>>;

// The cubic Hermite curve from p0 to p1 with end derivatives t0 and t1, in the
// Hermite basis.
Point3 HermiteByBasis(
    const Point3& p0, const Point3& t0, const Point3& t1, const Point3& p1, double t)
{
    const double t2 = t * t;
    const double t3 = t2 * t;
    return (((2 * t3 - 3 * t2 + 1) * p0 + (t3 - 2 * t2 + t) * t0) + (-2 * t3 + 3 * t2) * p1)
        + (t3 - t2) * t1;
}

// The Bezier curve of points[0..n] in the Bernstein basis.
Point3 BezierByBernstein(const std::vector<Point3>& points, double t)
{
    const int n = static_cast<int>(points.size()) - 1;
    Point3 sum;
    double binomial = 1;
    for (int k = 0; k <= n; ++k) {
        sum = sum + (binomial * std::pow(t, k) * std::pow(1 - t, n - k)) * points[k];
        binomial = binomial * (n - k) / (k + 1);
    }
    return sum;
}

// End vectors ea and eb blended with zero tangents: ea + (eb - ea)(3p^2 - 2p^3).
Point3 Blend(const Point3& ea, const Point3& eb, double p)
{
    return ea + (3 * p * p - 2 * p * p * p) * (eb - ea);
}

// The Coons construction written out directly: border Bezier curves, tangent
// strips from the inward end differences, then the Boolean sum. With inPlace
// the border samples are read from the grid as it is being rewritten, as the
// viewer does; otherwise from a frozen copy of the border curves.
Grid CoonsByFormula(const NetData& data, bool inPlace)
{
    const int L = data.SampRows - 1;
    const int M = data.SampCols - 1;
    const int nL = data.NetRows - 1;
    const int nM = data.NetCols - 1;
    Point3** net = data.Net;
    auto netColumn = [&](int col) {
        std::vector<Point3> points;
        for (int r = 0; r <= nL; ++r)
            points.push_back(net[r][col]);
        return points;
    };
    auto netRow = [&](int row) { return std::vector<Point3>(net[row], net[row] + nM + 1); };

    Grid s(L + 1, std::vector<Point3>(M + 1));
    for (int r = 0; r <= L; ++r) {
        s[r][0] = BezierByBernstein(netColumn(0), double(r) / L);
        s[r][M] = BezierByBernstein(netColumn(nM), double(r) / L);
    }
    for (int k = 0; k <= M; ++k) {
        s[0][k] = BezierByBernstein(netRow(0), double(k) / M);
        s[L][k] = BezierByBernstein(netRow(nL), double(k) / M);
    }

    Grid w(L + 1, std::vector<Point3>(M + 1));
    for (int k = 0; k <= M; ++k) {
        const double p = double(k) / M;
        w[0][k] = Blend(s[1][0] - s[0][0], s[1][M] - s[0][M], p);
        w[L][k] = Blend(s[L - 1][0] - s[L][0], s[L - 1][M] - s[L][M], p);
    }
    for (int r = 0; r <= L; ++r) {
        const double p = double(r) / L;
        w[r][0] = Blend(s[0][1] - s[0][0], s[L][1] - s[L][0], p);
        w[r][M] = Blend(s[0][M - 1] - s[0][M], s[L][M - 1] - s[L][M], p);
    }

    const Grid border = s;
    const Grid& read = inPlace ? s : border;
    for (int i = 0; i <= L; ++i) {
        const double u = double(i) / L;
        const Point3 g0 = HermiteByBasis(
            net[0][0], net[1][0] - net[0][0], net[nL - 1][0] - net[nL][0], net[nL][0], u);
        const Point3 g1 = Blend(net[0][1] - net[0][0], net[nL][1] - net[nL][0], u);
        const Point3 g2 = Blend(net[0][nM - 1] - net[0][nM], net[nL][nM - 1] - net[nL][nM], u);
        const Point3 g3 = HermiteByBasis(
            net[0][nM], net[1][nM] - net[0][nM], net[nL - 1][nM] - net[nL][nM], net[nL][nM], u);
        for (int j = 0; j <= M; ++j) {
            const double v = double(j) / M;
            const Point3 a1 = HermiteByBasis(read[0][j], w[0][j], w[L][j], read[L][j], u);
            const Point3 a2 = HermiteByBasis(read[i][0], w[i][0], w[i][M], read[i][M], v);
            s[i][j] = (a1 + a2) - HermiteByBasis(g0, g1, g2, g3, v);
        }
    }
    return s;
}

// The largest coordinate difference between the samples and a grid.
double LargestGap(const NetData& data, const Grid& grid)
{
    double gap = 0;
    for (int i = 0; i < data.SampRows; ++i)
        for (int j = 0; j < data.SampCols; ++j) {
            const Point3 d = data.Samp[i][j] - grid[i][j];
            gap = std::fmax(
                gap, std::fmax(std::fabs(d.x), std::fmax(std::fabs(d.y), std::fabs(d.z))));
        }
    return gap;
}

TEST(Coons, MatchesTheConstructionWrittenOutAndDependsOnTheInPlaceRewrite)
{
    for (int density : { 1, 6, 36, 99 }) {
        SCOPED_TRACE(testing::Message() << "density " << density);
        // Given a random net
        auto engine = SeededEngine(1234, density);
        // When the Coons surface is evaluated
        engine->Coons();
        // Then it is the construction with the border read in place, and
        // clearly not the one read from a copy of the border curves
        EXPECT_LE(LargestGap(*engine, CoonsByFormula(*engine, true)), Tolerance(*engine));
        EXPECT_GT(LargestGap(*engine, CoonsByFormula(*engine, false)), 1e-3);
    }
}

TEST(Coons, CornerSamplesAreTheNetCorners)
{
    // Given a random net
    auto engine = SeededEngine(99, 36);
    // When the Coons surface is evaluated
    engine->Coons();
    // Then the first corner is exact and the other three agree to rounding
    const int L = engine->SampRows - 1;
    const int M = engine->SampCols - 1;
    Point3** net = engine->Net;
    EXPECT_TRUE(SameBits(engine->Samp[0][0], net[0][0]));
    EXPECT_TRUE(Near(engine->Samp[0][M], net[0][5], Tolerance(*engine)));
    EXPECT_TRUE(Near(engine->Samp[L][0], net[5][0], Tolerance(*engine)));
    EXPECT_TRUE(Near(engine->Samp[L][M], net[5][5], Tolerance(*engine)));
}

TEST(Coons, OnlyBorderControlPointsShapeTheSurface)
{
    // Given a random net and its Coons surface
    auto reference = SeededEngine(5, 18);
    reference->Coons();
    // When every interior control point moves
    auto moved = SeededEngine(5, 18);
    for (int i = 1; i < 5; ++i)
        for (int j = 1; j < 5; ++j)
            moved->Net[i][j] = moved->Net[i][j] + Point3(0.05, -0.03, 0.7);
    moved->Coons();
    // Then no sample changes by a single bit
    for (int i = 0; i < reference->SampRows; ++i)
        for (int j = 0; j < reference->SampCols; ++j)
            ASSERT_TRUE(SameBits(moved->Samp[i][j], reference->Samp[i][j]))
                << "sample " << i << ", " << j;

    // And moving any one border point changes the surface
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j) {
            if (i != 0 && i != 5 && j != 0 && j != 5)
                continue;
            auto bent = SeededEngine(5, 18);
            bent->Net[i][j].z += 0.1;
            bent->Coons();
            bool changed = false;
            for (int r = 0; r < bent->SampRows; ++r)
                for (int c = 0; c < bent->SampCols; ++c)
                    changed = changed || bent->Samp[r][c].z != reference->Samp[r][c].z;
            EXPECT_TRUE(changed) << "border point " << i << ", " << j;
        }
}

TEST(Coons, TheFirstRowIsRewrittenOffTheBorderCurve)
{
    // Given the generated net, whose first row has x = -1 and evenly spaced y
    auto engine = SeededEngine(17, 36);
    // When the Coons surface is evaluated
    engine->Coons();
    // Then row 0 keeps x = -1, but its y steps are no longer even: the tangent
    // strip differs from the net's corner tangents
    const int M = engine->SampCols - 1;
    double unevenness = 0;
    for (int j = 0; j <= M; ++j) {
        EXPECT_EQ(engine->Samp[0][j].x, -1.0) << "column " << j;
        if (j > 0) {
            const double step = engine->Samp[0][j].y - engine->Samp[0][j - 1].y;
            unevenness = std::fmax(unevenness, std::fabs(step - 2.0 / M));
        }
    }
    EXPECT_GT(unevenness, 1e-3);
}

TEST(Coons, HermitIsTheCubicWithTheGivenEndsAndTangents)
{
    // Given a segment with large, unrelated end tangents
    const SurfaceEngine engine;
    const Point3 points[4] = { Point3(0.1, -0.7, 0.3), Point3(5, -3, 1e3), Point3(-2, 40, 0.5),
        Point3(0.9, 0.2, -0.25) };
    const double tolerance = test_nets::kRelativeTolerance * 1e3;
    for (double t : { 0.0, 0.2, 0.5, 0.9, 1.0 }) {
        // When it is evaluated at t
        Point3 result;
        const Point3& returned = engine.Hermit(points, t, result);
        // Then it lies on the Hermite basis curve, and returns its result
        EXPECT_EQ(&returned, &result);
        EXPECT_TRUE(
            Near(result, HermiteByBasis(points[0], points[1], points[2], points[3], t), tolerance))
            << "t " << t;
    }
    // And at t = 0 it is P0 to the bit, at t = 1 P1 to rounding
    Point3 start;
    Point3 end;
    EXPECT_TRUE(SameBits(engine.Hermit(points, 0.0, start), points[0]));
    EXPECT_TRUE(Near(engine.Hermit(points, 1.0, end), points[3], tolerance));
}

} // namespace

} // namespace surfaces
