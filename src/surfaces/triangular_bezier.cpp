#include "surfaces/surface_engine.h"

// The degree-5 triangular Bezier patch of the lower-left triangle of the net:
//
//   Net[0][5]                    T(u, v, w) = sum over i + j <= 5 of
//     |  .                         5!/(i! j! k!) u^i v^j w^k Net[i][j],  k = 5 - i - j
//     |     .
//   Net[0][0] ---- Net[5][0]     corners: w = 1 -> Net[0][0], u = 1 -> Net[5][0],
//   (i runs along u, j along v)           v = 1 -> Net[0][5]
//
// Sample (i, j) lies at u = i/(SampRows-1), v = j/(SampCols-1); only the samples
// with u + v <= 1 are written.

Point3 TrianPoint(const SurfaceEngine& window, int n, float u, float v, float w, int i, int j)
{
    if (n == 0)
        return window.Net[i][j];
    // Plain recursion, no sharing between branches; each weight is widened to
    // double where it scales, and the sum is (u A + v B) + w D.
    const Point3 a = TrianPoint(window, n - 1, u, v, w, i + 1, j);
    const Point3 p = static_cast<double>(u) * a;
    const Point3 b = TrianPoint(window, n - 1, u, v, w, i, j + 1);
    const Point3 q = static_cast<double>(v) * b;
    const Point3 s = p + q;
    const Point3 d = TrianPoint(window, n - 1, u, v, w, i, j);
    const Point3 r = static_cast<double>(w) * d;
    return s + r;
}

void SurfaceEngine::TrianBez()
{
    constexpr int kDegree = 5;
    const int m = SampRows;
    const int s = SampCols;
    for (int i = 0; i < m; ++i) {
        for (int j = 0; j < s; ++j) {
            const float u = static_cast<float>(static_cast<double>(i) / (m - 1));
            const float v = static_cast<float>(static_cast<double>(j) / (s - 1));
            // i/(m-1) + j/(s-1) > 1, tested exactly on the integers so that the
            // whole diagonal is evaluated.
            if (i * (s - 1) + j * (m - 1) > (m - 1) * (s - 1))
                continue;
            const float w
                = static_cast<float>(1.0 - static_cast<double>(u) - static_cast<double>(v));
            Samp[i][j] = TrianPoint(*this, kDegree, u, v, w, 0, 0);
        }
    }
}
