#include "surfaces/plain_forms.h"
#include "surfaces/simd/double_lanes.h"
#include "surfaces/simd/vector_clones.h"
#include "surfaces/surface_engine.h"

#include <cstddef>
#include <cstring>
#include <vector>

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
constexpr int kSide = kDegree + 1;

// The net's triangle, each coordinate in every lane: net[c][a * 6 + b] is
// coordinate c of Net[a][b], a + b <= 5. Made once per evaluation, read by
// the first level of every pyramid.
struct NetLanes {
    Lanes net[3][kSide * kSide];

    explicit NetLanes(const NetData& data)
    {
        for (int a = 0; a <= kDegree; ++a)
            for (int b = 0; a + b <= kDegree; ++b) {
                const Point3& p = data.Net[a][b];
                FillLanes(net[0][a * kSide + b], p.x);
                FillLanes(net[1][a * kSide + b], p.y);
                FillLanes(net[2][a * kSide + b], p.z);
            }
    }
};

// One coordinate of the de Casteljau pyramid of the patch for four samples at
// once. Node (a, b) of level k is the sub-result TrianPoint(k, a, b), computed
// once instead of once per path through the recursion, by the operations of
// the recursion in their order:
//   node(a, b) = (u * node(a+1, b) + v * node(a, b+1)) + w * node(a, b),
// the right side on level k - 1. The nodes are formed as a wave: net row a
// from the top of the triangle down, and along it each node as soon as its
// three inputs exist, so that a node is dropped soon after it is made and
// the few live ones stay in registers.
SURFACES_LANES_INLINE void PyramidApex(
    const Lanes* net, const Lanes& uu, const Lanes& vv, const Lanes& ww, Lanes& apex)
{
    Lanes node[kDegree][kSide * kSide];
    SURFACES_UNROLL
    for (int a = kDegree - 1; a >= 0; --a)
        SURFACES_UNROLL
    for (int d = 0; d <= kDegree - 1 - a; ++d)
        SURFACES_UNROLL
    for (int level = 1; level <= kDegree - a; ++level) {
        const int b = d - level + 1;
        if (b < 0 || a + b > kDegree - level)
            continue;
        const Lanes* below = level == 1 ? net : node[level - 2];
        node[level - 1][a * kSide + b]
            = (uu * below[(a + 1) * kSide + b] + vv * below[a * kSide + b + 1])
            + ww * below[a * kSide + b];
    }
    apex = node[kDegree - 1][0];
}

// Where the samples of the triangle are: row i holds rowLength[i] samples at
// u = rowU[i], and column j has v = column[j] (u and v as the floats of
// SampleWeights, widened).
struct TriangleRows {
    const double* rowU;
    const int* rowLength;
    const double* column;
    int rows;
};

using IndexLanes = long long __attribute__((vector_size(kLanes * sizeof(long long))));
using FloatLanes = float __attribute__((vector_size(kLanes * sizeof(float))));
// Four doubles at any alignment, which may alias the doubles of a Point3.
using UnalignedLanes
    = double __attribute__((vector_size(sizeof(Lanes)), aligned(alignof(double)), may_alias));

// The samples of the triangle, row after row, four at a time: a group that
// does not fit in the rest of its row takes the first samples of the next
// rows, so only the very last group can have unused lanes. Built for AVX2
// where the processor has it (see vector_clones.h).
SURFACES_VECTOR_CLONES void EvaluateTriangle(
    const NetLanes& net, const TriangleRows& triangle, Point3* const* samp)
{
    Lanes one;
    FillLanes(one, 1.0);
    int i = 0, j = 0; // the first sample of the next group
    while (i < triangle.rows && j >= triangle.rowLength[i]) {
        ++i;
        j = 0;
    }
    while (i < triangle.rows) {
        Lanes uu, vv;
        const bool inRow = j + kLanes <= triangle.rowLength[i];
        int laneRow[kLanes], laneColumn[kLanes];
        if (inRow) {
            FillLanes(uu, triangle.rowU[i]);
            LoadLanes(vv, triangle.column + j);
        } else {
            for (int lane = 0; lane < kLanes; ++lane) {
                laneRow[lane] = i;
                laneColumn[lane] = j;
                // Unused lanes compute with u = v = 0; their results are dropped.
                uu[lane] = i < triangle.rows ? triangle.rowU[i] : 0.0;
                vv[lane] = i < triangle.rows ? triangle.column[j] : 0.0;
                ++j;
                while (i < triangle.rows && j >= triangle.rowLength[i]) {
                    ++i;
                    j = 0;
                }
            }
        }
        // w = 1 - u - v formed in double and stored as a float.
        const Lanes ww
            = __builtin_convertvector(__builtin_convertvector((one - uu) - vv, FloatLanes), Lanes);
        Lanes x, y, z;
        PyramidApex(net.net[0], uu, vv, ww, x);
        PyramidApex(net.net[1], uu, vv, ww, y);
        PyramidApex(net.net[2], uu, vv, ww, z);
        if (inRow) {
            // (x0 y0 z0 x1) (y1 z1 x2 y2) (z2 x3 y3 z3): four samples in three
            // stores.
            const Lanes xy = __builtin_shuffle(x, y, IndexLanes { 0, 4, 1, 5 });
            const Lanes yz = __builtin_shuffle(y, z, IndexLanes { 1, 5, 2, 6 });
            const Lanes zx = __builtin_shuffle(z, x, IndexLanes { 2, 7, 3, 3 });
            UnalignedLanes* target = reinterpret_cast<UnalignedLanes*>(samp[i] + j);
            target[0] = __builtin_shuffle(xy, z, IndexLanes { 0, 1, 4, 2 });
            target[1] = __builtin_shuffle(yz, x, IndexLanes { 0, 1, 6, 2 });
            target[2] = __builtin_shuffle(zx, y, IndexLanes { 0, 1, 7, 2 });
            j += kLanes;
            while (i < triangle.rows && j >= triangle.rowLength[i]) {
                ++i;
                j = 0;
            }
        } else {
            for (int lane = 0; lane < kLanes; ++lane)
                if (laneRow[lane] < triangle.rows)
                    samp[laneRow[lane]][laneColumn[lane]] = Point3(x[lane], y[lane], z[lane]);
        }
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

// Each sub-result of the recursion computed once, by the pyramid, for four
// samples at a time.
void SurfaceEngine::TrianBez()
{
    const int m = SampRows;
    const int s = SampCols;
    const NetLanes net(*this);
    const SampleLayout layout { m, s, true };
    // u depends on the row alone, v on the column alone.
    std::vector<double> rowU(static_cast<std::size_t>(m));
    std::vector<int> rowLength(static_cast<std::size_t>(m));
    for (int i = 0; i < m; ++i) {
        rowU[static_cast<std::size_t>(i)] = SampleWeights(i, 0, m, s).u;
        rowLength[static_cast<std::size_t>(i)] = layout.RowLength(i);
    }
    std::vector<double> column(static_cast<std::size_t>(s));
    for (int j = 0; j < s; ++j)
        column[static_cast<std::size_t>(j)] = SampleWeights(0, j, m, s).v;
    EvaluateTriangle(net, { rowU.data(), rowLength.data(), column.data(), m }, Samp);
}

} // namespace surfaces
