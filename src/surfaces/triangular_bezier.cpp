#include "surfaces/plain_forms.h"
#include "surfaces/simd/double_lanes.h"
#include "surfaces/simd/vector_clones.h"
#include "surfaces/surface_engine.h"

#include <cstddef>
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

// Four samples side by side, one double per lane.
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

// The de Casteljau pyramids of the patch, one per coordinate, for four
// samples at once. Node (a, b) of level k is the sub-result TrianPoint(k, a, b),
// computed once instead of once per path through the recursion, by the
// operations of the recursion in their order:
//   node(a, b) = (u * node(a+1, b) + v * node(a, b+1)) + w * node(a, b),
// the right side on level k - 1 (level 0 is the net). The three coordinates
// take turns node by node: their pyramids are independent, so the processor
// always has operations whose inputs are ready while others wait for theirs.
SURFACES_LANES_INLINE void Pyramids(
    const NetLanes& net, const Lanes& uu, const Lanes& vv, const Lanes& ww, Lanes apex[3])
{
    Lanes node[kDegree][3][kSide * kSide];
    SURFACES_UNROLL
    for (int level = 1; level <= kDegree; ++level)
        SURFACES_UNROLL
    for (int a = 0; a <= kDegree - level; ++a)
        SURFACES_UNROLL
    for (int b = 0; a + b <= kDegree - level; ++b)
        SURFACES_UNROLL
    for (int c = 0; c < 3; ++c) {
        const Lanes* below = level == 1 ? net.net[c] : node[level - 2][c];
        node[level - 1][c][a * kSide + b]
            = (uu * below[(a + 1) * kSide + b] + vv * below[a * kSide + b + 1])
            + ww * below[a * kSide + b];
    }
    for (int c = 0; c < 3; ++c)
        apex[c] = node[kDegree - 1][c][0];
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

using FloatLanes = float __attribute__((vector_size(kLanes * sizeof(float))));

// The weights and the targets of four samples.
struct SampleGroup {
    Lanes uu, vv, ww;
    // Where lane k goes; null for an unused lane. When whole, the four
    // samples are neighbours in one row, and target[0] is the first.
    Point3* target[kLanes];
    bool whole;
};

// Walks the triangle row after row, four samples at a time: a group that
// does not fit in the rest of its row takes the first samples of the next
// rows, so only the very last group can have unused lanes.
class GroupCursor {
public:
    GroupCursor(const TriangleRows& triangle, Point3* const* samp)
        : triangle_(triangle)
        , samp_(samp)
    {
        SkipEmptyRows();
    }

    bool Done() const { return i_ >= triangle_.rows; }

    // Fills group with the next four samples; the weights as the plain form
    // has them, w = 1 - u - v formed in double and stored as a float.
    SURFACES_LANES_INLINE void Next(SampleGroup& group)
    {
        Lanes uu, vv;
        group.whole = j_ + kLanes <= triangle_.rowLength[i_];
        if (group.whole) {
            FillLanes(uu, triangle_.rowU[i_]);
            LoadLanes(vv, triangle_.column + j_);
            group.target[0] = samp_[i_] + j_;
            j_ += kLanes;
            SkipEmptyRows();
        } else {
            for (int lane = 0; lane < kLanes; ++lane) {
                // Unused lanes compute with u = v = 0; their results are dropped.
                const bool used = !Done();
                uu[lane] = used ? triangle_.rowU[i_] : 0.0;
                vv[lane] = used ? triangle_.column[j_] : 0.0;
                group.target[lane] = used ? samp_[i_] + j_ : nullptr;
                if (used) {
                    ++j_;
                    SkipEmptyRows();
                }
            }
        }
        Lanes one;
        FillLanes(one, 1.0);
        group.uu = uu;
        group.vv = vv;
        group.ww
            = __builtin_convertvector(__builtin_convertvector((one - uu) - vv, FloatLanes), Lanes);
    }

private:
    void SkipEmptyRows()
    {
        while (i_ < triangle_.rows && j_ >= triangle_.rowLength[i_]) {
            ++i_;
            j_ = 0;
        }
    }

    const TriangleRows& triangle_;
    Point3* const* samp_;
    int i_ = 0, j_ = 0; // the first sample of the next group
};

// Groups are prepared a batch at a time, ahead of their pyramids, so that
// forming the weights and finding the targets stays off the pyramids' chains.
constexpr int kBatch = 32;

// The samples of the triangle, four at a time. Built for AVX2 where the
// processor has it (see vector_clones.h).
SURFACES_VECTOR_CLONES void EvaluateTriangle(
    const NetLanes& net, const TriangleRows& triangle, Point3* const* samp)
{
    GroupCursor cursor(triangle, samp);
    SampleGroup batch[kBatch];
    while (!cursor.Done()) {
        int groups = 0;
        while (groups < kBatch && !cursor.Done())
            cursor.Next(batch[groups++]);
        for (int g = 0; g < groups; ++g) {
            const SampleGroup& group = batch[g];
            Lanes apex[3];
            Pyramids(net, group.uu, group.vv, group.ww, apex);
            const Lanes& x = apex[0];
            const Lanes& y = apex[1];
            const Lanes& z = apex[2];
            if (group.whole) {
                StoreFourPoints(&group.target[0]->x, x, y, z);
            } else {
                for (int lane = 0; lane < kLanes; ++lane)
                    if (group.target[lane])
                        *group.target[lane] = Point3(x[lane], y[lane], z[lane]);
            }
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
