/*
 * Checks a point's construction, its layout in arrays and its arithmetic. SameBits serves where ==
 * would be too weak, as it also tells 0.0 from -0.0; the other checks compare by value.
 */
#include "geometry/point3.h"

#include <bit>
#include <cstdint>
#include <gtest/gtest.h>
#include <memory>

namespace surfaces {

namespace {

bool SameBits(const Point3& a, const Point3& b)
{
    auto bits = [](double d) { return std::bit_cast<std::uint64_t>(d); };
    return bits(a.x) == bits(b.x) && bits(a.y) == bits(b.y) && bits(a.z) == bits(b.z);
}

} // namespace

TEST(Point3, DefaultIsOrigin)
{
    Point3 p;
    EXPECT_EQ(p.x, 0.0);
    EXPECT_EQ(p.y, 0.0);
    EXPECT_EQ(p.z, 0.0);
}

TEST(Point3, ConstructorKeepsCoordinatesInOrder)
{
    const Point3 p(1.5, -2.25, 3.125);
    EXPECT_EQ(p.x, 1.5);
    EXPECT_EQ(p.y, -2.25);
    EXPECT_EQ(p.z, 3.125);
    EXPECT_EQ(Point2(4, 5).x, 4.0);
    EXPECT_EQ(Point2(4, 5).y, 5.0);
}

TEST(Point3, ArrayIsPlainCoordinateTriples)
{
    const Point3 points[2] = { Point3(1, 2, 3), Point3(4, 5, 6) };
    // coordinates[3] is points[1].x, here 4, only while a Point3 is x, y, z in that order with no
    // padding or further members.
    const double* coordinates = &points[0].x;
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(coordinates[k], k + 1.0);
}

TEST(Point3, NewArrayHoldsZeroPoints)
{
    constexpr int kCount = 17;
    const auto points = std::make_unique<Point3[]>(kCount);
    for (int k = 0; k < kCount; ++k)
        EXPECT_TRUE(SameBits(points[k], Point3(0, 0, 0))) << "point " << k;
}

TEST(Point3, DifferenceSubtractsRightFromLeft)
{
    const Point3 p(5, 7, -1);
    // No coordinate of q equals its counterpart in p. For an equal pair p - q would give 0.0 but
    // (-1) * (q - p) would give -0.0, and the last bit comparison would fail.
    const Point3 q(2, 10, 0.5);
    const Point3 d = p - q;
    EXPECT_EQ(d.x, 3.0);
    EXPECT_EQ(d.y, -3.0);
    EXPECT_EQ(d.z, -1.5);
    EXPECT_TRUE(SameBits(p - p, Point3(0, 0, 0)));
    EXPECT_TRUE(SameBits(p - q, (-1) * (q - p)));
}

TEST(Point3, SumAddsCoordinates)
{
    const Point3 s = Point3(0.1, 1e300, -3) + Point3(0.2, -1e300, 3.5);
    // In doubles 0.1 + 0.2 differs from 0.3, so the expected value repeats the sum.
    EXPECT_EQ(s.x, 0.1 + 0.2);
    EXPECT_EQ(s.y, 0.0);
    EXPECT_EQ(s.z, 0.5);
}

TEST(Point3, ScalingFromEitherSideIsIdentical)
{
    const Point3 p(0.1, -7.3, 1e-300);
    // Both zeros are tried because the sign must survive: -0.0 * 0.1 is -0.0, while -0.0 * -7.3 is
    // 0.0.
    for (double s : { 0.0, -0.0, 1.0, -1.0, 0.3, -2.5, 1e300 }) {
        const Point3 left = s * p;
        const Point3 right = p * s;
        EXPECT_TRUE(SameBits(left, right)) << "s = " << s;
        EXPECT_TRUE(SameBits(left, Point3(s * p.x, s * p.y, s * p.z))) << "s = " << s;
    }
}

TEST(Point3, OperationsLeaveTheirOperandsAlone)
{
    Point3 p(1, 2, 3);
    const Point3 q(4, 5, 6);
    p = p + q * 2;
    EXPECT_TRUE(SameBits(p, Point3(9, 12, 15)));
    EXPECT_TRUE(SameBits(q, Point3(4, 5, 6)));
}

} // namespace surfaces
