#include <gtest/gtest.h>

#include "geometry/point3.h"

TEST(Point3, DefaultIsOrigin)
{
    Point3 p;
    EXPECT_EQ(p.x, 0.0);
    EXPECT_EQ(p.y, 0.0);
    EXPECT_EQ(p.z, 0.0);
}
