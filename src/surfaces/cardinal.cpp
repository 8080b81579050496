#include "surfaces/cardinal_weights.h"
#include "surfaces/plain_forms.h"
#include "surfaces/simd/double_lanes.h"
#include "surfaces/simd/vector_clones.h"
#include "surfaces/surface_engine.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <vector>

namespace surfaces {

namespace {

// s[l] = ((wu0 p[0][l] + wu1 p[1][l]) + wu2 p[2][l]) + wu3 p[3][l], l = 0..3.
void CombineAlongU(const float wu[4], const Point3 p[4][4], Point3 s[4])
{
    for (int l = 0; l < 4; ++l) {
        const Point3 column[4] = { p[0][l], p[1][l], p[2][l], p[3][l] };
        s[l] = Combine(wu, column);
    }
}

// The control points of span (i, j): p[k][l] = FantomV(i - 2 + k, j - 2 + l).
void GatherSpan(const NetData& data, int i, int j, Point3 p[4][4])
{
    for (int k = 0; k < 4; ++k)
        for (int l = 0; l < 4; ++l)
            p[k][l] = data.FantomV(i - 2 + k, j - 2 + l);
}

double Parameter(int index, int count)
{
    return static_cast<double>(index) / (count - 1);
}

// Lane masks for __builtin_shuffle on DoubleLanes.
using LaneIndices = long long __attribute__((vector_size(kDoubleLanes * sizeof(long long))));

// A run of grid samples, as doubles x0 y0 z0 x1 y1 z1 ..., is stored four
// doubles at a time: vector t holds doubles 4t .. 4t+3, so the coordinates of
// its lanes follow one of three patterns, repeating every three vectors:
//   pattern 0 (x y z x), pattern 1 (y z x y), pattern 2 (z x y z).
constexpr int kPatterns = 3;

// The doubles of one vector, aligned as a vector so that no load of a table
// crosses a cache line.
struct alignas(kDoubleLanes * sizeof(double)) LaneArray {
    double lanes[kDoubleLanes];

    double* data() { return lanes; }
    const double* data() const { return lanes; }
    double& operator[](int lane) { return lanes[lane]; }
};

// The four doubles of pattern 0 for every net point, the border rows and
// columns repeated outward once more than a span reaches (FantomV):
// At(i, j) is (x, y, z, x) of FantomV(i, j) for i in -1 .. NetRows, j in
// -1 .. NetCols.
class PatternedNet {
public:
    explicit PatternedNet(const NetData& data)
        : cols_(data.NetCols + 2)
        , points_(static_cast<std::size_t>(data.NetRows + 2) * cols_)
    {
        for (int i = -1; i <= data.NetRows; ++i)
            for (int j = -1; j <= data.NetCols; ++j) {
                const Point3 p = data.FantomV(i, j);
                points_[Index(i, j)] = { p.x, p.y, p.z, p.x };
            }
    }

    const double* At(int i, int j) const { return points_[Index(i, j)].data(); }

private:
    std::size_t Index(int i, int j) const
    {
        return static_cast<std::size_t>(i + 1) * cols_ + (j + 1);
    }

    int cols_;
    std::vector<LaneArray> points_;
};

// The v weights of a span's run of samples in the lane patterns of its
// vectors: lane q of At(t, k) is weight k of local sample n = (4t + q) / 3,
// widened to double; lanes past the span's last sample hold zeros.
class PatternedWeights {
public:
    PatternedWeights(float a, int spanPts)
        : vectors_((kPatterns * spanPts + kDoubleLanes - 1) / kDoubleLanes)
        , weights_(static_cast<std::size_t>(vectors_) * 4)
    {
        std::vector<std::array<float, 4>> local(spanPts);
        for (int n = 0; n < spanPts; ++n)
            CardinalWeights(a, Parameter(n, spanPts), local[n].data());
        for (int t = 0; t < vectors_; ++t)
            for (int k = 0; k < 4; ++k)
                for (int q = 0; q < kDoubleLanes; ++q) {
                    const int n = (kDoubleLanes * t + q) / kPatterns;
                    weights_[t * 4 + k][q] = n < spanPts ? static_cast<double>(local[n][k]) : 0.0;
                }
    }

    const double* At(int t, int k) const { return weights_[t * 4 + k].data(); }

private:
    int vectors_;
    std::vector<LaneArray> weights_;
};

// The u-combinations of the sample rows of one span row, for every net
// column c (-1 .. NetCols, as PatternedNet), in the three patterns:
// At(m, c, pattern) for the block's row m.
class BlockCombinations {
public:
    BlockCombinations(int rows, int netCols)
        : cols_(netCols + 2)
        , lanes_(static_cast<std::size_t>(rows) * cols_ * kPatterns)
    {
    }

    // Doubles from one row's combinations to the next row's.
    std::ptrdiff_t RowStride() const
    {
        return static_cast<std::ptrdiff_t>(cols_) * kPatterns * kDoubleLanes;
    }

    double* At(int m, int c, int pattern)
    {
        return lanes_[(static_cast<std::size_t>(m) * cols_ + (c + 1)) * kPatterns + pattern].data();
    }

private:
    int cols_;
    std::vector<LaneArray> lanes_;
};

// Where a span row's samples go: the grid rows of its block, and the first
// double of the run of span column j in each.
struct BlockTarget {
    Point3* const* rows; // the block's first grid row
    int count; // rows in the block
    int runDoubles; // 3 (SpanPtsV - 1): where run j + 1 starts after run j

    double* Run(int m, int j) const { return &rows[m][0].x + (j - 1) * runDoubles; }
};

// Vectors t0 .. t0 + kCount - 1 of run j, of patterns kPattern, kPattern + 1,
// ..., in every row of the block: their weights stay in registers while the
// rows go by, each sample as Combine adds, ((wv0 s0 + wv1 s1) + wv2 s2) +
// wv3 s3, with sk the u-combination of net column j - 2 + k of that row.
// With rest > 0 (and kCount 1) only the first rest doubles are stored.
template <int kCount, int kPattern>
SURFACES_LANES_INLINE void RunVectors(BlockCombinations& combinations, const PatternedWeights& wv,
    const BlockTarget& target, int j, int t0, int rest = 0)
{
    DoubleLanes w[kCount][4];
    SURFACES_UNROLL
    for (int q = 0; q < kCount; ++q) {
        SURFACES_UNROLL
        for (int k = 0; k < 4; ++k)
            LoadLanes(w[q][k], wv.At(t0 + q, k));
    }
    // The four columns of a row are consecutive, kPatterns vectors apart.
    constexpr int kColumn = kPatterns * kDoubleLanes;
    const double* s = combinations.At(0, j - 2, 0);
    const std::ptrdiff_t rowStride = combinations.RowStride();
    // Local copies, so that the stores into the grid can not change them.
    Point3* const* const rows = target.rows;
    const int count = target.count;
    const std::ptrdiff_t offset = (j - 1) * target.runDoubles + kDoubleLanes * t0;
    for (int m = 0; m < count; ++m, s += rowStride) {
        double* run = &rows[m][0].x + offset;
        DoubleLanes out[kCount];
        SURFACES_UNROLL
        for (int q = 0; q < kCount; ++q) {
            const int pattern = (kPattern + q) % kPatterns;
            DoubleLanes s0, s1, s2, s3;
            LoadLanes(s0, s + pattern * kDoubleLanes);
            LoadLanes(s1, s + kColumn + pattern * kDoubleLanes);
            LoadLanes(s2, s + 2 * kColumn + pattern * kDoubleLanes);
            LoadLanes(s3, s + 3 * kColumn + pattern * kDoubleLanes);
            out[q] = ((w[q][0] * s0 + w[q][1] * s1) + w[q][2] * s2) + w[q][3] * s3;
        }
        if (rest > 0) {
            for (int lane = 0; lane < rest; ++lane)
                run[lane] = out[0][lane];
        } else {
            SURFACES_UNROLL
            for (int q = 0; q < kCount; ++q)
                StoreLanes(run + kDoubleLanes * q, out[q]);
        }
    }
}

// The samples of one span row (i, j = 1 .. NetCols - 1), row block by row
// block. First the u-combination of every sample row m of the block and every
// net column c the spans reach, each lane as CombineAlongU adds,
// ((wu0 P0 + wu1 P1) + wu2 P2) + wu3 P3 with Pk the net point (i - 2 + k, c);
// a span's four combinations are those of its four columns, so neighbouring
// spans share them. Each is formed in pattern 0 (x repeated in the fourth
// lane) and turned into patterns 1 and 2.
// Then the runs of samples, span column by span column, three vectors at a
// time down the rows of the block. A run starts right after the previous one
// ends: all runs but the last cover SpanPtsV - 1 samples, leaving the shared
// border column to the next span, whose value the plain order also lets
// stand; the lanes a run's last vector computes past its end are overwritten
// by the next run. The last run stores only its own doubles.
// Built for AVX2 where the processor has it (see vector_clones.h).
SURFACES_VECTOR_CLONES void SpanRowBlock(const PatternedNet& net, const PatternedWeights& wv,
    BlockCombinations& combinations, const std::array<float, 4>* rowWeights, int spanRow,
    int netCols, int spanPts, const BlockTarget& target)
{
    const LaneIndices toPattern1 = { 1, 2, 0, 1 };
    const LaneIndices toPattern2 = { 2, 0, 1, 2 };
    for (int m = 0; m < target.count; ++m) {
        DoubleLanes weight0, weight1, weight2, weight3;
        FillLanes(weight0, static_cast<double>(rowWeights[m][0]));
        FillLanes(weight1, static_cast<double>(rowWeights[m][1]));
        FillLanes(weight2, static_cast<double>(rowWeights[m][2]));
        FillLanes(weight3, static_cast<double>(rowWeights[m][3]));
        for (int c = -1; c <= netCols; ++c) {
            DoubleLanes p0, p1, p2, p3;
            LoadLanes(p0, net.At(spanRow - 2, c));
            LoadLanes(p1, net.At(spanRow - 1, c));
            LoadLanes(p2, net.At(spanRow, c));
            LoadLanes(p3, net.At(spanRow + 1, c));
            const DoubleLanes combined
                = ((weight0 * p0 + weight1 * p1) + weight2 * p2) + weight3 * p3;
            const DoubleLanes pattern1 = __builtin_shuffle(combined, toPattern1);
            const DoubleLanes pattern2 = __builtin_shuffle(combined, toPattern2);
            StoreLanes(combinations.At(m, c, 0), combined);
            StoreLanes(combinations.At(m, c, 1), pattern1);
            StoreLanes(combinations.At(m, c, 2), pattern2);
        }
    }

    const int spans = netCols - 1;
    const int runVectors = (target.runDoubles + kDoubleLanes - 1) / kDoubleLanes;
    const int lastDoubles = kPatterns * spanPts;
    for (int j = 1; j <= spans; ++j) {
        const bool last = j == spans;
        const int whole = last ? lastDoubles / kDoubleLanes : runVectors;
        int t = 0;
        for (; t + kPatterns <= whole; t += kPatterns)
            RunVectors<3, 0>(combinations, wv, target, j, t);
        // At most two whole vectors are left, of patterns 0 and 1; the last
        // run may end inside one more, of the pattern that follows.
        const int left = whole - t;
        if (left == 1)
            RunVectors<1, 0>(combinations, wv, target, j, t);
        else if (left == 2)
            RunVectors<2, 0>(combinations, wv, target, j, t);
        const int rest = last ? lastDoubles - kDoubleLanes * whole : 0;
        if (rest > 0) {
            if (left == 0)
                RunVectors<1, 0>(combinations, wv, target, j, whole, rest);
            else if (left == 1)
                RunVectors<1, 1>(combinations, wv, target, j, whole, rest);
            else
                RunVectors<1, 2>(combinations, wv, target, j, whole, rest);
        }
    }
}

} // namespace

// Span (i, j) lies between net rows i-1, i and net columns j-1, j and is shaped
// by the 4 x 4 block P[k][l] = FantomV(i-2+k, j-2+l), k along u, l along v.
// Its local sample (m, n) goes to Samp[(i-1)(SpanPtsU-1)+m][(j-1)(SpanPtsV-1)+n];
// neighbouring spans write their shared row or column twice, the later stands.
void KardinalPlain(SurfaceEngine& engine)
{
    const float a = engine.TensionA;
    for (int i = 1; i < engine.NetRows; ++i) {
        for (int j = 1; j < engine.NetCols; ++j) {
            Point3 p[4][4];
            GatherSpan(engine, i, j, p);

            for (int m = 0; m < engine.SpanPtsU; ++m) {
                float wu[4];
                CardinalWeights(a, Parameter(m, engine.SpanPtsU), wu);
                for (int n = 0; n < engine.SpanPtsV; ++n) {
                    float wv[4];
                    CardinalWeights(a, Parameter(n, engine.SpanPtsV), wv);

                    Point3 s[4];
                    CombineAlongU(wu, p, s);
                    engine.Samp[(i - 1) * (engine.SpanPtsU - 1) + m]
                               [(j - 1) * (engine.SpanPtsV - 1) + n]
                        = Combine(wv, s);
                }
            }
        }
    }
}

// The same samples with the repeated work done once, a whole sample row at
// a time: the weights of every local u and v once per call, per sample row and
// span column the four combinations along u (they do not depend on v), and
// every sample computed once, by the span whose value stands in the plain
// order: on a border shared by two spans, the later one (the next span row
// or column, at local index 0).
void SurfaceEngine::Kardinal()
{
    if (NetRows < 2 || NetCols < 2)
        return;
    const float a = TensionA;
    std::vector<std::array<float, 4>> rowWeights(SpanPtsU);
    for (int m = 0; m < SpanPtsU; ++m)
        CardinalWeights(a, Parameter(m, SpanPtsU), rowWeights[m].data());
    const PatternedWeights columnWeights(a, SpanPtsV);
    const PatternedNet net(*this);
    BlockCombinations combinations(SpanPtsU, NetCols);

    for (int i = 1; i < NetRows; ++i) {
        const int first = (i - 1) * (SpanPtsU - 1);
        const BlockTarget target { &Samp[first], i < NetRows - 1 ? SpanPtsU - 1 : SpanPtsU,
            kPatterns * (SpanPtsV - 1) };
        SpanRowBlock(
            net, columnWeights, combinations, rowWeights.data(), i, NetCols, SpanPtsV, target);
    }
}

} // namespace surfaces
