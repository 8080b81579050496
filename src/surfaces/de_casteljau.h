#pragma once

#include "geometry/point3.h"

namespace surfaces {

// The Bezier curve of the n points p[0..n-1] at t, by de Casteljau's algorithm
// in place: for each level r = 0 .. n-2 and j = 0 .. n-r-2 (increasing j),
//   p[j] <- p[j] + t * (p[j+1] - p[j])
// as three point operations in that order (difference, scaling, sum). The
// array is overwritten; the curve point is left in p[0] and returned. At t = 0
// the result is p[0] unchanged, at t = 1 the last point up to rounding.
inline Point3 DeCasteljau(Point3* p, int n, double t)
{
    for (int r = 0; r <= n - 2; ++r)
        for (int j = 0; j <= n - r - 2; ++j)
            p[j] = p[j] + t * (p[j + 1] - p[j]);
    return p[0];
}

} // namespace surfaces
