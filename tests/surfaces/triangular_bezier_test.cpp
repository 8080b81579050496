#include "surfaces/plain_forms.h"
#include "surfaces/surface_engine.h"
#include "surfaces/test_nets.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace surfaces {

using namespace test_nets;

namespace {

constexpr int kDegree = 5;

double Factorial(int n)
{
    return n <= 1 ? 1 : n * Factorial(n - 1);
}

// The barycentric weights of sample (i, j) as the evaluator forms them: u and v
// rounded to float, w = 1 - u - v from those floats, rounded to float.
struct Weights {
    float u, v, w;
};

Weights SampleWeights(int i, int j, int rows, int cols)
{
    const float u = static_cast<float>(static_cast<double>(i) / (rows - 1));
    const float v = static_cast<float>(static_cast<double>(j) / (cols - 1));
    return { u, v, static_cast<float>(1.0 - static_cast<double>(u) - static_cast<double>(v)) };
}

// T(u, v, w) = sum over i + j <= 5 of 5!/(i! j! k!) u^i v^j w^k Net[i][j]. With
// the float weights widened to double it matches the recursion to rounding;
// with exact double weights it would differ by about 1e-8, far above the
// tolerance, so this also pins the float weights down.
Point3 BernsteinTriangle(const NetData& data, const Weights& weights)
{
    const double u = weights.u;
    const double v = weights.v;
    const double w = weights.w;
    Point3 sum;
    for (int i = 0; i <= kDegree; ++i) {
        for (int j = 0; i + j <= kDegree; ++j) {
            const int k = kDegree - i - j;
            const double coefficient
                = Factorial(kDegree) / (Factorial(i) * Factorial(j) * Factorial(k));
            sum = sum
                + (coefficient * std::pow(u, i) * std::pow(v, j) * std::pow(w, k)) * data.Net[i][j];
        }
    }
    return sum;
}

bool InTriangle(int i, int j, int rows, int cols)
{
    return i * (cols - 1) + j * (rows - 1) <= (rows - 1) * (cols - 1);
}

Point3 NanPoint()
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    return Point3(nan, nan, nan);
}

bool IsMarker(const Point3& p)
{
    return std::isnan(p.x) && std::isnan(p.y) && std::isnan(p.z);
}

} // namespace

TEST(TrianPoint, DegreeZeroIsTheNetPointAndDegreeOneTheWeightedSum)
{
    auto engine = SeededEngine(12);
    Point3* const* net = engine->Net;
    EXPECT_TRUE(SameBits(TrianPoint(*engine, 0, 0.2f, 0.3f, 0.5f, 2, 3), net[2][3]));
    // (u A + v B) + w D with A = Net[i+1][j], B = Net[i][j+1], D = Net[i][j]
    const float u = 0.2f, v = 0.3f, w = 0.5f;
    const Point3 expected
        = (static_cast<double>(u) * net[3][1] + static_cast<double>(v) * net[2][2])
        + static_cast<double>(w) * net[2][1];
    EXPECT_TRUE(SameBits(TrianPoint(*engine, 1, u, v, w, 2, 1), expected));
}

TEST(TrianBez, MatchesTheBernsteinSumInsideTheTriangle)
{
    for (int density : { 5, 6, 36, 99 }) {
        for (std::uint32_t seed : { 4u, 2718u }) {
            auto engine = SeededEngine(seed, density);
            engine->TrianBez();
            const int rows = engine->SampRows;
            const int cols = engine->SampCols;
            const double tolerance = Tolerance(*engine);
            for (int i = 0; i < rows; ++i) {
                for (int j = 0; j < cols; ++j) {
                    if (!InTriangle(i, j, rows, cols))
                        continue;
                    const Point3 expected
                        = BernsteinTriangle(*engine, SampleWeights(i, j, rows, cols));
                    ASSERT_TRUE(Near(engine->Samp[i][j], expected, tolerance))
                        << "density " << density << " seed " << seed << " sample " << i << "," << j;
                }
            }
        }
    }
}

TEST(TrianBez, CornersAreTheNetCornersExactly)
{
    for (int density : { 5, 36, 99 }) {
        auto engine = SeededEngine(55, density);
        engine->TrianBez();
        const int last = engine->SampRows - 1;
        EXPECT_TRUE(SameBits(engine->Samp[0][0], engine->Net[0][0])) << "density " << density;
        EXPECT_TRUE(SameBits(engine->Samp[last][0], engine->Net[5][0])) << "density " << density;
        EXPECT_TRUE(SameBits(engine->Samp[0][engine->SampCols - 1], engine->Net[0][5]))
            << "density " << density;
    }
}

TEST(TrianBez, WritesExactlyTheTriangleOfTheDefaultGrid)
{
    // Given the default 36 x 36 grid marked with NaN
    auto engine = SeededEngine(99);
    ASSERT_EQ(engine->SampRows, 36);
    FillSamp(*engine, NanPoint());
    // When the triangle is evaluated
    engine->TrianBez();
    // Then the samples with i + j <= 35, the whole diagonal included, are written
    // and the others keep the marker
    int written = 0;
    for (int i = 0; i < 36; ++i) {
        for (int j = 0; j < 36; ++j) {
            const bool isWritten = !IsMarker(engine->Samp[i][j]);
            EXPECT_EQ(isWritten, i + j <= 35) << i << "," << j;
            written += isWritten ? 1 : 0;
        }
    }
    EXPECT_EQ(written, 666);
}

TEST(TrianBez, MembershipIsExactOnANonSquareGrid)
{
    // Given a 6-row, 11-column grid: u = i/5, v = j/10, where the diagonal
    // samples i/5 + j/10 = 1 have float weights that need not sum to 1
    auto engine = SeededEngine(7, 5);
    engine->DelSamp();
    engine->SampRows = 6;
    engine->SampCols = 11;
    engine->Samp = new Point3*[6];
    for (int i = 0; i < 6; ++i)
        engine->Samp[i] = new Point3[11];
    FillSamp(*engine, NanPoint());
    // When evaluated
    engine->TrianBez();
    // Then the written samples are exactly those with 2i + j <= 10
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 11; ++j)
            EXPECT_EQ(!IsMarker(engine->Samp[i][j]), 2 * i + j <= 10) << i << "," << j;
}

TEST(TrianBez, IgnoresNetPointsBeyondTheTriangle)
{
    // Given two nets that differ only in the 15 points with i + j > 5
    auto original = SeededEngine(31);
    auto changed = SeededEngine(31);
    for (int i = 0; i < kNetSize; ++i)
        for (int j = 0; j < kNetSize; ++j)
            if (i + j > kDegree)
                changed->Net[i][j] = Point3(100, -100, 1e6);
    // When both are evaluated
    original->TrianBez();
    changed->TrianBez();
    // Then the surfaces agree to the bit
    for (int i = 0; i < original->SampRows; ++i)
        for (int j = 0; j < original->SampCols; ++j)
            ASSERT_TRUE(SameBits(original->Samp[i][j], changed->Samp[i][j])) << i << "," << j;
}

} // namespace surfaces
