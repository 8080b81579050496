#include "surfaces/grid_normals.h"
#include "surfaces/sample_grid.h"
#include "surfaces/test_nets.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace surfaces {

namespace {

using test_nets::Near;
using test_nets::SampleGrid;

// Normals are unit vectors computed from a handful of operations on values
// of order one: a few ulps of 1.
constexpr double kUnitTolerance = 1e-14;

const Point3 kUp(0.0, 0.0, 1.0);

double Length(const Point3& p)
{
    return std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
}

Point3 Unit(const Point3& p)
{
    return (1.0 / Length(p)) * p;
}

// Sample (i, j) on the regular grid over [-1, 1]^2, rows along x.
Point3 OnSquare(int rows, int cols, int i, int j, double z)
{
    return Point3(-1.0 + 2.0 * i / (rows - 1), -1.0 + 2.0 * j / (cols - 1), z);
}

TEST(UnitCross, IsTheNormalisedCrossProductOrUpWithoutDirection)
{
    EXPECT_TRUE(Near(UnitCross(Point3(2, 0, 0), Point3(0, 3, 0)), kUp, kUnitTolerance));
    EXPECT_TRUE(
        Near(UnitCross(Point3(0, 3, 0), Point3(2, 0, 0)), Point3(0, 0, -1), kUnitTolerance));
    EXPECT_TRUE(
        Near(UnitCross(Point3(1, 0, 1), Point3(0, 1, 0)), Unit(Point3(-1, 0, 1)), kUnitTolerance));
    // Parallel, zero and non-finite differences give GL's default normal
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_TRUE(Near(UnitCross(Point3(1, 1, 0), Point3(2, 2, 0)), kUp, 0.0));
    EXPECT_TRUE(Near(UnitCross(Point3(), Point3(0, 1, 0)), kUp, 0.0));
    EXPECT_TRUE(Near(UnitCross(Point3(inf, 0, 0), Point3(0, 1, 0)), kUp, 0.0));
}

class FlatNet : public testing::TestWithParam<bool> { };

TEST_P(FlatNet, EveryNormalPointsUp)
{
    // Given a flat 36 x 36 grid over the square at height 0.2
    const bool triangular = GetParam();
    const SampleGrid grid(36, 36, [](int i, int j) { return OnSquare(36, 36, i, j, 0.2); });

    // When the normals of the layout are computed
    const std::vector<Point3> samples = SampleNormals(grid.Rows(), { 36, 36, triangular });

    // Then every sample and every face normal is +z
    ASSERT_EQ(samples.size(), 36u * 36u);
    for (const Point3& n : samples)
        EXPECT_TRUE(Near(n, kUp, kUnitTolerance));
    for (const GridFace& face : GridFaces({ 36, 36, triangular }))
        EXPECT_TRUE(Near(FaceNormal(grid.Rows(), face), kUp, kUnitTolerance));
}

INSTANTIATE_TEST_SUITE_P(Layouts, FlatNet, testing::Bool(),
    [](const auto& info) { return info.param ? "Triangular" : "Rectangular"; });

TEST(SampleNormals, AreUnitLengthOnEvaluatedSurfaces)
{
    // Given the Bezier and the triangular Bezier surface of a random net
    for (const SurfaceKind kind : { kBezier, kTriangularBezier }) {
        auto engine = test_nets::SeededEngine(20240501u);
        engine->SurfKind = kind;
        ASSERT_TRUE(engine->EvaluateSurface());
        const bool triangular = kind == kTriangularBezier;

        // When their normals are computed
        const int m = engine->SampRows;
        const int n = engine->SampCols;
        const std::vector<Point3> samples = SampleNormals(engine->Samp, { m, n, triangular });

        // Then each is a unit vector, and each face normal too
        for (const Point3& normal : samples)
            EXPECT_NEAR(Length(normal), 1.0, kUnitTolerance) << "kind " << kind;
        for (const GridFace& face : GridFaces({ m, n, triangular }))
            EXPECT_NEAR(Length(FaceNormal(engine->Samp, face)), 1.0, kUnitTolerance)
                << "kind " << kind;
    }
}

// z = i^2 along the rows: the central difference at row i has slope
// dz/di = 2i, the one-sided ones at the borders 1 (row 0) and 2m - 3 (row
// m - 1). The normal of slope s is (-s, 0, 1) normalised.
struct SlopeCase {
    int row;
    double slope;
};

TEST(SampleNormals, UseCentralDifferencesInsideAndOneSidedAtTheBorders)
{
    // Given a 6 x 5 grid with rows along x, columns along y and z = i^2
    const int m = 6;
    const SampleGrid grid(m, 5, [](int i, int j) { return Point3(i, j, double(i) * i); });

    // When its normals are computed
    const std::vector<Point3> normals = SampleNormals(grid.Rows(), { m, 5, false });

    // Then each follows its row's difference, in every column
    for (const SlopeCase c : { SlopeCase { 0, 1.0 }, { 1, 2.0 }, { 3, 6.0 }, { m - 1, 2 * m - 3 } })
        for (int j = 0; j < 5; ++j)
            EXPECT_TRUE(Near(normals[c.row * 5 + j], Unit(Point3(-c.slope, 0, 1)), kUnitTolerance))
                << "row " << c.row << " column " << j;
}

TEST(SampleNormals, TriangularLayoutReadsOnlyItsTriangle)
{
    // Given a plane z = 0.5 i + 0.25 j inside the triangle i + j <= 7 of an
    // 8 x 8 grid and non-numbers outside it
    const int n = 8;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const SampleGrid grid(n, n, [&](int i, int j) {
        return i + j <= n - 1 ? Point3(i, j, 0.5 * i + 0.25 * j) : Point3(nan, nan, nan);
    });

    // When the triangular layout's normals are computed
    const std::vector<Point3> normals = SampleNormals(grid.Rows(), { n, n, true });

    // Then every sample of the triangle, its two far corners included, has
    // the plane's normal, and the samples outside it have +z
    const Point3 plane = Unit(Point3(-0.5, -0.25, 1.0));
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            EXPECT_TRUE(Near(normals[i * n + j], i + j <= n - 1 ? plane : kUp, kUnitTolerance))
                << i << "," << j;
    for (const GridFace& face : GridFaces({ n, n, true }))
        EXPECT_TRUE(Near(FaceNormal(grid.Rows(), face), plane, kUnitTolerance));
}

TEST(FaceNormal, QuadAveragesItsTwoEdgesEachWay)
{
    // Given one twisted cell: corners (0,0,0), (1,0,0), (0,1,0), (1,1,1)
    const SampleGrid grid(2, 2, [](int i, int j) { return Point3(i, j, i * j); });

    // When its quad normal is computed
    const Point3 n = FaceNormal(grid.Rows(), { { 0, 0 }, FaceShape::Quad });

    // Then it is (row edges summed) x (column edges summed):
    // (2, 0, 1) x (0, 2, 1) = (-2, -2, 4)
    EXPECT_TRUE(Near(n, Unit(Point3(-2, -2, 4)), kUnitTolerance));
    // And the two triangles take their own edges
    EXPECT_TRUE(
        Near(FaceNormal(grid.Rows(), { { 0, 0 }, FaceShape::NearTriangle }), kUp, kUnitTolerance));
    EXPECT_TRUE(Near(FaceNormal(grid.Rows(), { { 0, 0 }, FaceShape::FarTriangle }),
        Unit(Point3(-1, -1, 1)), kUnitTolerance));
}

} // namespace

} // namespace surfaces
