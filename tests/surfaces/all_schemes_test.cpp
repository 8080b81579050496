#include "surfaces/float_tolerance.h"
#include "surfaces/surface_kinds.h"
#include "surfaces/test_nets.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace surfaces {

namespace {

using test_nets::Tolerance;

constexpr int kDensities[] = { 1, 5, 6, 36, 99 };
constexpr unsigned kSeeds[] = { 1, 77, 2024, 4294967295u };

// Every scheme fills the whole grid except the triangular one, which fills
// exactly the samples with i (SampCols-1) + j (SampRows-1) <= (SampRows-1)(SampCols-1).
bool MustBeWritten(SurfaceKind kind, const NetData& data, int i, int j)
{
    if (kind != kTriangularBezier)
        return true;
    const int lastRow = data.SampRows - 1;
    const int lastCol = data.SampCols - 1;
    return i * lastCol + j * lastRow <= lastRow * lastCol;
}

// The Cardinal and triangular schemes weight with floats, the others with doubles.
double KindTolerance(SurfaceKind kind, const NetData& data)
{
    const bool floatWeights = kind == kCardinal || kind == kTriangularBezier;
    return floatWeights ? test_nets::FloatWeightTolerance(data) : Tolerance(data);
}

bool IsFinite(const Point3& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

bool IsNan(const Point3& p)
{
    return std::isnan(p.x) && std::isnan(p.y) && std::isnan(p.z);
}

// Marks every sample NaN and evaluates the surface of kind through the frame's
// dispatch.
void Evaluate(SurfaceEngine& engine, SurfaceKind kind)
{
    test_nets::FillSamp(engine, Point3(NAN, NAN, NAN));
    engine.SurfKind = kind;
    ASSERT_TRUE(engine.EvaluateSurface());
}

class AllSchemes : public testing::TestWithParam<SurfaceKind> { };

TEST_P(AllSchemes, ConstantHeightNetGivesThatHeight)
{
    const SurfaceKind kind = GetParam();
    for (int density : kDensities) {
        SCOPED_TRACE(testing::Message() << "density " << density);
        // Given a net whose points all have height 0.125
        auto engine = test_nets::EngineWithHeights(test_nets::ConstantHeights(0.125), density);
        // When the surface is evaluated
        Evaluate(*engine, kind);
        // Then every sample it writes has that height
        for (int i = 0; i < engine->SampRows; ++i) {
            for (int j = 0; j < engine->SampCols; ++j) {
                if (MustBeWritten(kind, *engine, i, j)) {
                    ASSERT_NEAR(engine->Samp[i][j].z, 0.125, KindTolerance(kind, *engine))
                        << "sample " << i << ", " << j;
                }
            }
        }
    }
}

TEST_P(AllSchemes, WritesExactlyItsSamplesWithFiniteValues)
{
    const SurfaceKind kind = GetParam();
    for (int density : kDensities) {
        for (unsigned seed : kSeeds) {
            SCOPED_TRACE(testing::Message() << "density " << density << ", seed " << seed);
            // Given a random net and a grid of NaN markers
            auto engine = test_nets::SeededEngine(seed, density);
            // When the surface is evaluated
            Evaluate(*engine, kind);
            // Then every sample it must write is finite, and the rest keep the marker
            for (int i = 0; i < engine->SampRows; ++i)
                for (int j = 0; j < engine->SampCols; ++j) {
                    const Point3& p = engine->Samp[i][j];
                    if (MustBeWritten(kind, *engine, i, j))
                        ASSERT_TRUE(IsFinite(p)) << "sample " << i << ", " << j << " not written";
                    else
                        ASSERT_TRUE(IsNan(p)) << "sample " << i << ", " << j << " overwritten";
                }
        }
    }
}

std::vector<SurfaceKind> EveryKind()
{
    std::vector<SurfaceKind> kinds;
    for (const SurfaceKindTraits& traits : kSurfaceKinds)
        kinds.push_back(traits.kind);
    return kinds;
}

INSTANTIATE_TEST_SUITE_P(EveryKind, AllSchemes, testing::ValuesIn(EveryKind()),
    [](const testing::TestParamInfo<SurfaceKind>& info) {
        return std::string(SurfaceKindName(info.param));
    });

} // namespace

} // namespace surfaces
