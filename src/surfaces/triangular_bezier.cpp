#include "surfaces/plain_forms.h"
#include "surfaces/simd/double_lanes.h"
#include "surfaces/simd/vector_clones.h"
#include "surfaces/surface_engine.h"

#include <algorithm>

namespace surfaces {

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

namespace {

constexpr int kDegree = 5;

// The weights of sample (i, j) of an m x s grid: u and v as float quotients,
// w = 1 - u - v formed in double from the floats and stored as a float.
struct Weights {
    float u, v, w;
};

Weights SampleWeights(int i, int j, int m, int s)
{
    const float u = static_cast<float>(static_cast<double>(i) / (m - 1));
    const float v = static_cast<float>(static_cast<double>(j) / (s - 1));
    const float w = static_cast<float>(1.0 - static_cast<double>(u) - static_cast<double>(v));
    return { u, v, w };
}

// Four samples of one row side by side, one double per lane.
constexpr int kLanes = kDoubleLanes;
using Lanes = DoubleLanes;

// The net's triangle, one coordinate at a time: net[c][a * 6 + b] is
// coordinate c of Net[a][b], a + b <= 5.
struct NetTriangle {
    double net[3][(kDegree + 1) * (kDegree + 1)];

    explicit NetTriangle(const NetData& data)
    {
        for (int a = 0; a <= kDegree; ++a)
            for (int b = 0; a + b <= kDegree; ++b) {
                const Point3& p = data.Net[a][b];
                net[0][a * (kDegree + 1) + b] = p.x;
                net[1][a * (kDegree + 1) + b] = p.y;
                net[2][a * (kDegree + 1) + b] = p.z;
            }
    }
};

// The de Casteljau pyramid of the patch for four samples at once. Node (a, b)
// of level k is the sub-result TrianPoint(k, a, b), computed once instead of
// once per path through the recursion. Level k overwrites level k - 1 in
// place, a and b ascending, so each node still reads its three inputs from
// level k - 1, and each lane meets the operations of the recursion in their
// order:
//   node(a, b) = (u * node(a+1, b) + v * node(a, b+1)) + w * node(a, b).
// Built for AVX2 where the processor has it (see vector_clones.h).
SURFACES_VECTOR_CLONES void EvaluatePyramid(const NetTriangle& triangle, double u,
    const double v[kLanes], const double w[kLanes], double result[3][kLanes])
{
    constexpr int kSide = kDegree + 1;
    Lanes uu, vv, ww;
    for (int lane = 0; lane < kLanes; ++lane) {
        uu[lane] = u;
        vv[lane] = v[lane];
        ww[lane] = w[lane];
    }
    for (int c = 0; c < 3; ++c) {
        const double* net = triangle.net[c];
        Lanes node[kSide * kSide];
        for (int a = 0; a <= kDegree; ++a)
            for (int b = 0; a + b <= kDegree; ++b)
                for (int lane = 0; lane < kLanes; ++lane)
                    node[a * kSide + b][lane] = net[a * kSide + b];
        SURFACES_UNROLL
        for (int level = 1; level <= kDegree; ++level)
            SURFACES_UNROLL
        for (int a = 0; a <= kDegree - level; ++a)
            SURFACES_UNROLL
        for (int b = 0; a + b <= kDegree - level; ++b) {
            Lanes& d = node[a * kSide + b];
            d = (uu * node[(a + 1) * kSide + b] + vv * node[a * kSide + b + 1]) + ww * d;
        }
        for (int lane = 0; lane < kLanes; ++lane)
            result[c][lane] = node[0][lane];
    }
}

} // namespace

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

void TrianBezPlain(SurfaceEngine& engine)
{
    const int m = engine.SampRows;
    const int s = engine.SampCols;
    const SampleLayout layout { m, s, true };
    for (int i = 0; i < m; ++i) {
        for (int j = 0; j < layout.RowLength(i); ++j) {
            const Weights weights = SampleWeights(i, j, m, s);
            engine.Samp[i][j] = TrianPoint(engine, kDegree, weights.u, weights.v, weights.w, 0, 0);
        }
    }
}

// Each sub-result of the recursion computed once, by the pyramid, for a run of
// samples of a row at a time.
void SurfaceEngine::TrianBez()
{
    const int m = SampRows;
    const int s = SampCols;
    const NetTriangle triangle(*this);
    const SampleLayout layout { m, s, true };
    for (int i = 0; i < m; ++i) {
        const int columns = layout.RowLength(i);
        const double u = SampleWeights(i, 0, m, s).u;
        for (int first = 0; first < columns; first += kLanes) {
            const int lanes = std::min(kLanes, columns - first);
            // Unused lanes compute with zero weights; their results are dropped.
            double v[kLanes] = {}, w[kLanes] = {};
            for (int lane = 0; lane < lanes; ++lane) {
                const Weights weights = SampleWeights(i, first + lane, m, s);
                v[lane] = weights.v;
                w[lane] = weights.w;
            }
            double result[3][kLanes];
            EvaluatePyramid(triangle, u, v, w, result);
            for (int lane = 0; lane < lanes; ++lane)
                Samp[i][first + lane] = Point3(result[0][lane], result[1][lane], result[2][lane]);
        }
    }
}

} // namespace surfaces
