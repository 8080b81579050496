#include "surfaces/surface_engine.h"

#include <gtest/gtest.h>
#include <set>
#include <utility>

namespace surfaces {

namespace {

TEST(EngineLayout, TriangularKeepsTheTriangleOfTheIntegerTest)
{
    // Given a 36 x 36 grid (the default density) and a 3 x 5 one
    SurfaceEngine square, wide;
    square.SampRows = square.SampCols = 36;
    wide.SampRows = 3;
    wide.SampCols = 5;

    // When the triangular kind is chosen
    square.SurfKind = wide.SurfKind = kTriangularBezier;

    // Then the square keeps i + j <= 35, diagonal included: 666 samples
    int count = 0;
    for (int i = 0; i < 36; ++i) {
        for (int j = 0; j < 36; ++j) {
            EXPECT_EQ(square.Layout().Contains(i, j), i + j <= 35) << i << ", " << j;
            count += square.Layout().Contains(i, j);
        }
    }
    EXPECT_EQ(count, 666);
    // and the wide grid i/2 + j/4 <= 1: rows of 5, 3 and 1 samples
    const std::set<std::pair<int, int>> expected = { { 0, 0 }, { 0, 1 }, { 0, 2 }, { 0, 3 },
        { 0, 4 }, { 1, 0 }, { 1, 1 }, { 1, 2 }, { 2, 0 } };
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 5; ++j)
            EXPECT_EQ(wide.Layout().Contains(i, j), expected.count({ i, j }) == 1)
                << i << ", " << j;
    }
}

TEST(EngineLayout, EveryOtherKindKeepsTheWholeGrid)
{
    SurfaceEngine engine;
    engine.SampRows = engine.SampCols = 6;
    for (SurfaceKind kind : { kBezier, kCardinal, kBetaSpline, kBSpline, kCoons }) {
        engine.SurfKind = kind;
        EXPECT_TRUE(engine.Layout().Contains(5, 5)) << "kind " << kind;
        EXPECT_TRUE(engine.Layout().Contains(0, 5)) << "kind " << kind;
    }
}

TEST(SampleLayout, RowLengthCountsTheRowsSamples)
{
    // Given an 11 x 6 triangular layout, where the integer rule differs from
    // row + col <= cols - 1
    const SampleLayout layout { 11, 6, true };

    // Then each row holds the columns col with row * 5 + col * 10 <= 50
    const int expected[] = { 6, 5, 5, 4, 4, 3, 3, 2, 2, 1, 1 };
    for (int row = 0; row < 11; ++row)
        EXPECT_EQ(layout.RowLength(row), expected[row]) << "row " << row;
    // and nothing lies outside the grid
    EXPECT_FALSE(layout.Contains(-1, 0));
    EXPECT_FALSE(layout.Contains(0, 6));
    EXPECT_EQ(layout.RowLength(11), 0);
    EXPECT_EQ((SampleLayout { 11, 6, false }.RowLength(3)), 6);
}

} // namespace

} // namespace surfaces
