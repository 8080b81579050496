#pragma once

#include <type_traits>

namespace surfaces {

// A 2-D point: the base of Point3.
struct Point2 {
    double x;
    double y;

    Point2(double px = 0, double py = 0)
        : x(px)
        , y(py)
    {
    }
};

// A 3-D point or vector of three doubles, laid out contiguously (x, y, z), so
// an array of Point3 is a plain array of coordinate triples. Default (0, 0, 0).
//
// The type has exactly six operations: construction, difference, sum and
// scaling from either side. Each result coordinate is one double operation;
// nothing is fused, so A + s * (B - A) is three separate operations.
struct Point3 : Point2 {
    double z;

    Point3(double px = 0, double py = 0, double pz = 0)
        : Point2()
        , z(0)
    {
        x = px;
        y = py;
        z = pz;
    }
};

static_assert(std::is_trivially_copyable_v<Point3>);
static_assert(sizeof(Point3) == 3 * sizeof(double));

// P - Q: the right operand is subtracted from the left.
inline Point3 operator-(const Point3& p, const Point3& q)
{
    return Point3(p.x - q.x, p.y - q.y, p.z - q.z);
}

inline Point3 operator+(const Point3& p, const Point3& q)
{
    return Point3(p.x + q.x, p.y + q.y, p.z + q.z);
}

inline Point3 operator*(double s, const Point3& p)
{
    return Point3(s * p.x, s * p.y, s * p.z);
}

inline Point3 operator*(const Point3& p, double s)
{
    return Point3(s * p.x, s * p.y, s * p.z);
}

} // namespace surfaces
