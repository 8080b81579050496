#include "surfaces/float_tolerance.h"
#include "surfaces/plain_forms.h"
#include "surfaces/test_nets.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace surfaces {

namespace {

using test_nets::FloatWeightTolerance;
using test_nets::Near;
using test_nets::SameBits;
using test_nets::SeededEngine;

// The net point with clamped indices: the border repeats outward.
Point3 Clamped(const NetData& data, int i, int j)
{
    return data.Net[std::clamp(i, 0, data.NetRows - 1)][std::clamp(j, 0, data.NetCols - 1)];
}

// The cubic Hermite curve from p1 to p2 whose tangents are a times the chord
// of the two neighbours, p2 - p0 and p3 - p1: the Cardinal spline by its
// definition (a = 0.5 is Catmull-Rom).
Point3 CardinalCurve(double a, const Point3 p[4], double t)
{
    const double h00 = 2 * t * t * t - 3 * t * t + 1;
    const double h10 = t * t * t - 2 * t * t + t;
    const double h01 = -2 * t * t * t + 3 * t * t;
    const double h11 = t * t * t - t * t;
    const Point3 tangent1 = a * (p[2] - p[0]);
    const Point3 tangent2 = a * (p[3] - p[1]);
    return ((h00 * p[1] + h10 * tangent1) + h01 * p[2]) + h11 * tangent2;
}

// The Cardinal surface at local (u, v) of the span from net rows i-1..i and
// columns j-1..j: curves along v first, then one curve along u through them.
Point3 CardinalSurfacePoint(const NetData& data, double a, int i, int j, double u, double v)
{
    Point3 alongU[4];
    for (int k = 0; k < 4; ++k) {
        Point3 row[4];
        for (int l = 0; l < 4; ++l)
            row[l] = Clamped(data, i - 2 + k, j - 2 + l);
        alongU[k] = CardinalCurve(a, row, v);
    }
    return CardinalCurve(a, alongU, u);
}

// Net node (i, j) falls on sample (i (SpanPtsU - 1), j (SpanPtsV - 1)).
const Point3& NodeSample(const NetData& data, int i, int j)
{
    return data.Samp[i * (data.SpanPtsU - 1)][j * (data.SpanPtsV - 1)];
}

// The net nodes whose sample differs from the net point in any bit, as
// "(i, j) " pairs; "" when every node is met exactly.
std::string NodesOffTheNet(const NetData& data)
{
    std::string off;
    for (int i = 0; i < data.NetRows; ++i)
        for (int j = 0; j < data.NetCols; ++j)
            if (!SameBits(NodeSample(data, i, j), data.Net[i][j]))
                off += "(" + std::to_string(i) + ", " + std::to_string(j) + ") ";
    return off;
}

TEST(Cardinal, NetNodesAreTheNetPointsBitForBitForEveryScrollBarTension)
{
    // Nodes of the last net row and column are written only at a span's end
    // (u or v = 1), all others last at a span's start (u and v = 0); both ends
    // must weight exactly (0, 0, 1, 0) and (0, 1, 0, 0). Every tension the
    // scroll bar gives (for about half of them, a = 0.6 among them, 2 - a and
    // a - 3 round in float), spans of 2, 3, 8 and 18 samples, both forms.
    const struct {
        const char* name;
        void (*evaluate)(SurfaceEngine&);
    } forms[] = { { "fast", [](SurfaceEngine& engine) { engine.Kardinal(); } },
        { "plain", &KardinalPlain } };
    for (const auto& form : forms) {
        for (int density : { 1, 5, 6, 36, 99 }) {
            for (int position = 0; position <= 100; ++position) {
                SCOPED_TRACE(testing::Message() << form.name << " form, density " << density
                                                << ", scroll position " << position);
                // Given a random net and the tension of a scroll-bar position
                auto engine = SeededEngine(1, density);
                engine->TensionA = static_cast<float>(position * 0.01);
                // When the Cardinal surface is evaluated
                form.evaluate(*engine);
                // Then every net point is a sample, unchanged to the bit (with
                // densities 1 and 5 the whole grid is a copy of the net)
                EXPECT_EQ(NodesOffTheNet(*engine), "");
            }
        }
    }
}

TEST(Cardinal, MatchesTheHermiteFormWithChordTangents)
{
    // a = 0.5 is Catmull-Rom; a = 0 blends only the span corners with flat
    // tangents; the border spans see their border row or column doubled.
    for (float tension : { 0.0f, 0.5f, 1.0f }) {
        SCOPED_TRACE(testing::Message() << "a = " << tension);
        // Given a random net
        auto engine = SeededEngine(77, 18);
        engine->TensionA = tension;
        // When the Cardinal surface is evaluated
        engine->Kardinal();
        // Then each span's samples lie on the tensor-product Hermite surface
        const double tolerance = FloatWeightTolerance(*engine);
        const int stepsU = engine->SpanPtsU - 1;
        const int stepsV = engine->SpanPtsV - 1;
        for (int i = 1; i < engine->NetRows; ++i)
            for (int j = 1; j < engine->NetCols; ++j)
                for (int m = 0; m <= stepsU; ++m)
                    for (int n = 0; n <= stepsV; ++n) {
                        const Point3 expected = CardinalSurfacePoint(
                            *engine, tension, i, j, double(m) / stepsU, double(n) / stepsV);
                        EXPECT_TRUE(Near(engine->Samp[(i - 1) * stepsU + m][(j - 1) * stepsV + n],
                            expected, tolerance))
                            << "span " << i << ", " << j << " sample " << m << ", " << n;
                    }
    }
}

TEST(Cardinal, FastFormMatchesPlainForEveryEndOfARow)
{
    // The fast form stores a sample row four doubles at a time and its last
    // vector holds 0, 1, 2 or 3 doubles (3 SpanPtsV mod 4), and it forms rows
    // two at a time (an odd count leaves one): densities 15, 18, 24 and 30
    // give spans of 4, 5, 6 and 7 samples and 16, 21, 26 and 31 rows on the
    // viewer's net. The last sample of a row must be right and nothing past
    // it written.
    const Point3 marker(-7.5, 3.25, 1e300);
    for (int density : { 15, 18, 24, 30 }) {
        SCOPED_TRACE(testing::Message() << "density " << density);
        // Given two engines with the same net, their grids one wider than
        // the samples with a marker in the extra column
        auto fast = SeededEngine(2718, density);
        auto plain = SeededEngine(2718, density);
        for (SurfaceEngine* engine : { fast.get(), plain.get() })
            for (int i = 0; i < engine->SampRows; ++i) {
                delete[] engine->Samp[i];
                engine->Samp[i] = new Point3[engine->SampCols + 1];
                for (int j = 0; j <= engine->SampCols; ++j)
                    engine->Samp[i][j] = marker;
            }
        // When each form evaluates
        fast->Kardinal();
        KardinalPlain(*plain);
        // Then every sample has the same bits, and the extra column is untouched
        for (int i = 0; i < fast->SampRows; ++i) {
            for (int j = 0; j < fast->SampCols; ++j)
                ASSERT_TRUE(SameBits(fast->Samp[i][j], plain->Samp[i][j]))
                    << "sample " << i << ", " << j;
            ASSERT_TRUE(SameBits(fast->Samp[i][fast->SampCols], marker)) << "row " << i;
        }
    }
}

} // namespace

} // namespace surfaces
