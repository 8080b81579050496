#include "support/evaluator_forms.h"
#include "surfaces/sample_grid.h"
#include "surfaces/surface_deviation.h"
#include "surfaces/test_nets.h"

#include <cmath>
#include <gtest/gtest.h>
#include <random>

namespace surfaces {

namespace {

using test_nets::SeededEngine;

double Distance(const Point3& a, const Point3& b)
{
    return std::sqrt(
        (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

// A 3 x 3 grid over the unit square [0, 2] x [0, 2] in the plane z = 0:
// eight triangles, the square's border its border.
test_nets::SampleGrid FlatSquare()
{
    return test_nets::SampleGrid(3, 3, [](int i, int j) { return Point3(i, j, 0); });
}

TEST(NearestPoint, BruteForceOnASmallExactCase)
{
    const auto grid = FlatSquare();
    const SampleMesh mesh = SampleMesh::FromGrid(grid.Rows(), { 3, 3, false });
    ASSERT_EQ(mesh.triangles.size(), 8u);
    struct Case {
        Point3 p;
        Point3 nearest;
        double distance;
        bool onBorder;
        bool beyond;
    };
    const Case cases[] = {
        { Point3(0.5, 0.25, 1), Point3(0.5, 0.25, 0), 1, false, false }, // over a face
        { Point3(1.5, 1.5, -3), Point3(1.5, 1.5, 0), 3, false, false }, // under a far triangle
        { Point3(1, 1, 0), Point3(1, 1, 0), 0, false, false }, // on the middle vertex
        { Point3(2, 0, 0), Point3(2, 0, 0), 0, true, false }, // on a corner
        { Point3(4, 0.5, 0), Point3(2, 0.5, 0), 2, true, true }, // beside an edge, in its plane
        { Point3(2.5, 1, 1), Point3(2, 1, 0), std::sqrt(1.25), true, false }, // above and beside
        { Point3(-1, -1, 0.5), Point3(0, 0, 0), 1.5, true, true }, // beyond a corner
        { Point3(1, 1.5, 0), Point3(1, 1.5, 0), 0, false, false }, // on an inner edge
    };
    for (const Case& c : cases) {
        const NearestPoint nearest = NearestPointBruteForce(mesh, c.p);
        EXPECT_NEAR(nearest.distance, c.distance, 1e-15) << c.p.x << ", " << c.p.y;
        EXPECT_NEAR(Distance(nearest.point, c.nearest), 0, 1e-15) << c.p.x << ", " << c.p.y;
        EXPECT_EQ(nearest.onBorder, c.onBorder) << c.p.x << ", " << c.p.y;
        EXPECT_EQ(BeyondEdge(mesh, nearest, c.p), c.beyond) << c.p.x << ", " << c.p.y;
    }
}

TEST(NearestPoint, DegenerateTriangleFallsBackToItsEdges)
{
    // A grid whose second column collapses onto the first: triangles without area.
    const test_nets::SampleGrid grid(2, 2, [](int i, int j) { return Point3(i, 0, j * 0.0); });
    const SampleMesh mesh = SampleMesh::FromGrid(grid.Rows(), { 2, 2, false });
    const NearestPoint nearest = NearestPointBruteForce(mesh, Point3(0.5, 2, 0));
    EXPECT_DOUBLE_EQ(nearest.distance, 2);
    EXPECT_TRUE(std::isfinite(nearest.point.x));
}

TEST(NearestPoint, HierarchyGivesTheBruteForceAnswerBitForBit)
{
    // Given the sample mesh of a curved surface, the triangular one too
    for (SurfaceKind kind : { kBezier, kTriangularBezier, kCoons }) {
        auto engine = SeededEngine(99, 18);
        engine->SurfKind = kind;
        engine->EvaluateSurface();
        const SampleMesh mesh = SampleMesh::FromGrid(engine->Samp, engine->Layout());
        const NearestPointSearch search(mesh);
        std::mt19937 random(4);
        std::uniform_real_distribution<double> coordinate(-1.5, 1.5);
        for (int n = 0; n < 300; ++n) {
            // Random points, and mesh vertices (ties between the triangles around them)
            const Point3 p = n % 3 == 0
                ? mesh.vertices[mesh.triangles[n % mesh.triangles.size()][n % 3]]
                : Point3(coordinate(random), coordinate(random), 0.3 * coordinate(random));
            const NearestPoint fast = search.Nearest(p);
            const NearestPoint slow = NearestPointBruteForce(mesh, p);
            ASSERT_EQ(fast.distance, slow.distance) << n;
            ASSERT_EQ(fast.triangle, slow.triangle) << n;
            ASSERT_EQ(fast.onBorder, slow.onBorder) << n;
        }
    }
}

TEST(SchemeDeviation, EverySchemeAgainstItselfIsZero)
{
    auto engine = SeededEngine(2024);
    for (const EvaluatorForms& form : kEvaluatorForms) {
        const Deviation d = SchemeDeviation(*engine, form.kind, form.kind);
        EXPECT_EQ(d.max, 0) << form.Name();
        EXPECT_EQ(d.rms, 0) << form.Name();
        EXPECT_EQ(d.beyond, 0) << form.Name();
    }
    EXPECT_EQ(SchemeDeviation(*engine, kTriangularBezier, kTriangularBezier).counted, 666);
    EXPECT_EQ(SchemeDeviation(*engine, kBezier, kBezier).counted, 36 * 36);
}

// On a planar net every scheme lies in the plane, so the deviation is zero
// for every pair where both surfaces exist, though the points at equal
// parameters lie far apart (the Beta-spline does not reach the net's border,
// the triangular patch covers half of it).
TEST(SchemeDeviation, PlanarNetGivesZeroForEveryPair)
{
    auto engine = SeededEngine(1, 18);
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j) {
            Point3& p = engine->Net[i][j];
            p.z = 0.1 * p.x - 0.2 * p.y + 0.05;
        }
    // The float weights of two schemes keep the points in the plane to float precision.
    const double tolerance = 1e-6;
    for (const EvaluatorForms& a : kEvaluatorForms)
        for (const EvaluatorForms& b : kEvaluatorForms) {
            const Deviation d = SchemeDeviation(*engine, a.kind, b.kind);
            EXPECT_LE(d.max, tolerance) << a.Name() << " from " << b.Name();
            EXPECT_GT(d.counted, 0) << a.Name() << " from " << b.Name();
        }
    const auto bezier = EvaluatedCopy(*engine, kBezier);
    const auto beta = EvaluatedCopy(*engine, kBetaSpline);
    double equalParameter = 0;
    for (int i = 0; i < engine->SampRows; ++i)
        for (int j = 0; j < engine->SampCols; ++j)
            equalParameter
                = std::fmax(equalParameter, Distance(bezier->Samp[i][j], beta->Samp[i][j]));
    EXPECT_GT(equalParameter, 0.05);
    // The Bezier samples outside the triangle lie beyond the triangular patch's edge.
    const Deviation outside = SchemeDeviation(*engine, kBezier, kTriangularBezier);
    EXPECT_GE(outside.beyond, 21 * 20 / 2 - 21);
}

TEST(SchemeDeviation, CardinalPassesThroughTheNetPoints)
{
    auto engine = SeededEngine(77);
    const auto cardinal = EvaluatedCopy(*engine, kCardinal);
    const SampleMesh mesh = SampleMesh::FromGrid(cardinal->Samp, cardinal->Layout());
    const test_nets::SampleGrid net(6, 6, [&](int i, int j) { return engine->Net[i][j]; });
    const Deviation d = SurfaceDeviation(net.Rows(), { 6, 6, false }, mesh);
    EXPECT_EQ(d.max, 0);
    EXPECT_EQ(d.counted, 36);
    // while the Bezier patch, which only interpolates its corners, does not
    const auto bezier = EvaluatedCopy(*engine, kBezier);
    const Deviation off = SurfaceDeviation(
        net.Rows(), { 6, 6, false }, SampleMesh::FromGrid(bezier->Samp, bezier->Layout()));
    EXPECT_GT(off.max, 1e-3);
}

// The nearest point is never farther than the other surface's sample at the
// same parameters, which is a vertex of its mesh; on a curved net the
// schemes do differ.
TEST(SchemeDeviation, NoFartherThanTheSampleAtEqualParameters)
{
    auto engine = SeededEngine(5, 18);
    for (const EvaluatorForms& a : kEvaluatorForms)
        for (const EvaluatorForms& b : kEvaluatorForms) {
            if (a.kind == b.kind)
                continue;
            const auto first = EvaluatedCopy(*engine, a.kind);
            const auto second = EvaluatedCopy(*engine, b.kind);
            const Deviation d = SchemeDeviation(*engine, a.kind, b.kind);
            const SampleLayout shared = second->Layout();
            const SampleLayout own = first->Layout();
            for (int i = 0; i < own.rows; ++i)
                for (int j = 0; j < own.RowLength(i); ++j) {
                    const double distance = d.distances[i * own.cols + j];
                    if (std::isnan(distance) || !shared.Contains(i, j))
                        continue;
                    ASSERT_LE(distance, Distance(first->Samp[i][j], second->Samp[i][j]))
                        << a.Name() << " from " << b.Name() << " at " << i << ", " << j;
                }
            EXPECT_GT(d.max, 1e-4) << a.Name() << " from " << b.Name();
            EXPECT_LE(d.rms, d.max);
        }
}

} // namespace

} // namespace surfaces
