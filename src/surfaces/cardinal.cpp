#include "surfaces/cardinal_weights.h"
#include "surfaces/plain_forms.h"
#include "surfaces/simd/aligned_doubles.h"
#include "surfaces/simd/double_lanes.h"
#include "surfaces/simd/table_carver.h"
#include "surfaces/simd/vector_clones.h"
#include "surfaces/surface_engine.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <utility>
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

// A run of grid samples, as doubles x0 y0 z0 x1 y1 z1 ..., is stored four
// doubles at a time: vector t holds doubles 4t .. 4t+3, so the coordinates of
// its lanes follow one of three patterns, repeating every three vectors:
//   pattern 0 (x y z x), pattern 1 (y z x y), pattern 2 (z x y z).
constexpr int kPatterns = 3;

// The four doubles of pattern 0 for every net point, the border rows and
// columns repeated outward once more than a span reaches (as FantomV):
// At(i, j) is (x, y, z, x) of FantomV(i, j) for i in -1 .. NetRows, j in
// -1 .. NetCols.
class PatternedNet {
public:
    static std::size_t Vectors(const NetData& data)
    {
        return static_cast<std::size_t>(data.NetRows + 2) * (data.NetCols + 2);
    }

    PatternedNet(const NetData& data, TableCarver& carve)
        : cols_(data.NetCols + 2)
        , points_(carve.Take(Vectors(data) * kDoubleLanes))
    {
        double* target = points_;
        for (int i = -1; i <= data.NetRows; ++i) {
            const Point3* row = data.Net[std::clamp(i, 0, data.NetRows - 1)];
            for (int j = -1; j <= data.NetCols; ++j, target += kDoubleLanes) {
                const Point3& p = row[std::clamp(j, 0, data.NetCols - 1)];
                target[0] = p.x;
                target[1] = p.y;
                target[2] = p.z;
                target[3] = p.x;
            }
        }
    }

    const double* At(int i, int j) const
    {
        return points_ + (static_cast<std::size_t>(i + 1) * cols_ + (j + 1)) * kDoubleLanes;
    }

private:
    int cols_;
    double* points_;
};

// The v weights of a span's run of samples in the lane patterns of its
// vectors: lane q of vector 4t + k is weight k of local sample
// n = (4t + q) / 3, widened to double; lanes past the span's last sample
// hold zeros.
class PatternedWeights {
public:
    static std::size_t Vectors(int spanPts)
    {
        return static_cast<std::size_t>((kPatterns * spanPts + kDoubleLanes - 1) / kDoubleLanes)
            * 4;
    }

    PatternedWeights(const std::array<float, 4>* local, int spanPts, TableCarver& carve)
        : weights_(carve.Take(Vectors(spanPts) * kDoubleLanes))
    {
        // Double d = 3 n + coordinate of the run is lane d % 4 of vector d / 4.
        for (int n = 0; n < spanPts; ++n)
            for (int coordinate = 0; coordinate < kPatterns; ++coordinate) {
                const int d = kPatterns * n + coordinate;
                double* lanes = weights_ + (d / kDoubleLanes) * 4 * kDoubleLanes + d % kDoubleLanes;
                for (int k = 0; k < 4; ++k)
                    lanes[k * kDoubleLanes] = static_cast<double>(local[n][k]);
            }
    }

    const double* Table() const { return weights_; }

private:
    double* weights_;
};

// The shape of the runs of a sample row, the same for every row. Each span
// column has one run of samples; a run starts right after the previous one
// ends: all runs but the last cover SpanPtsV - 1 samples, leaving the shared
// border column to the next span, whose value the plain order also lets
// stand. A run is stored as whole vectors, and the last one (which must not
// pass the end of the row) also as the first doubles of one more. Every run
// has the same count of whole vectors: ceil(3 (SpanPtsV - 1) / 4) for the
// others, floor(3 SpanPtsV / 4) for the last, and the two are equal.
struct RowShape {
    int spans; // span columns, NetCols - 1
    int runDoubles; // 3 (SpanPtsV - 1): where run j + 1 starts after run j
    int runVectors; // whole vectors of a run; the lanes of a run but the
                    // last past its samples are overwritten by the next run
    int lastRest; // doubles of the last run past its whole vectors

    RowShape(int netCols, int spanPts)
        : spans(netCols - 1)
        , runDoubles(kPatterns * (spanPts - 1))
        , runVectors((runDoubles + kDoubleLanes - 1) / kDoubleLanes)
        , lastRest(kPatterns * spanPts - kDoubleLanes * runVectors)
    {
    }
};

// What the u-combinations of one sample row are made from: the patterned
// net rows i - 2 .. i + 1 of its span row i, from column -1 on, and the row's
// u weights.
struct RowSource {
    const double* netRows[4];
    const float* wu;
};

// The u-combination of every net column c the spans reach (-1 .. NetCols),
// each lane as CombineAlongU adds, ((wu0 P0 + wu1 P1) + wu2 P2) + wu3 P3
// with Pk from netRows[k]; a span's four combinations are those of its four
// columns, so neighbouring spans share them. Each is formed in pattern 0 (x
// repeated in the fourth lane), turned into patterns 1 and 2, and kept in
// combinations, 12 doubles per column.
SURFACES_LANES_INLINE void RowCombinations(
    const RowSource& source, int columns, double* combinations)
{
    constexpr int kColumn = kPatterns * kDoubleLanes;
    DoubleLanes weight0, weight1, weight2, weight3;
    FillLanes(weight0, static_cast<double>(source.wu[0]));
    FillLanes(weight1, static_cast<double>(source.wu[1]));
    FillLanes(weight2, static_cast<double>(source.wu[2]));
    FillLanes(weight3, static_cast<double>(source.wu[3]));
    const double* p0 = source.netRows[0];
    const double* p1 = source.netRows[1];
    const double* p2 = source.netRows[2];
    const double* p3 = source.netRows[3];
    // Columns -1 and NetCols repeat columns 0 and NetCols - 1 (the same net
    // points, so the same combinations): they are copied, not formed again.
    for (int c = 1; c + 1 < columns; ++c) {
        DoubleLanes q0, q1, q2, q3;
        LoadLanes(q0, p0 + kDoubleLanes * c);
        LoadLanes(q1, p1 + kDoubleLanes * c);
        LoadLanes(q2, p2 + kDoubleLanes * c);
        LoadLanes(q3, p3 + kDoubleLanes * c);
        const DoubleLanes combined = ((weight0 * q0 + weight1 * q1) + weight2 * q2) + weight3 * q3;
        DoubleLanes pattern1, pattern2;
        OtherPointPatterns(combined, pattern1, pattern2);
        StoreLanes(combinations + kColumn * c, combined);
        StoreLanes(combinations + kColumn * c + kDoubleLanes, pattern1);
        StoreLanes(combinations + kColumn * c + 2 * kDoubleLanes, pattern2);
    }
    for (int side = 0; side < 2; ++side) {
        const int to = side == 0 ? 0 : columns - 1;
        const int from = side == 0 ? 1 : columns - 2;
        for (int q = 0; q < kColumn; q += kDoubleLanes) {
            DoubleLanes lanes;
            LoadLanes(lanes, combinations + kColumn * from + q);
            StoreLanes(combinations + kColumn * to + q, lanes);
        }
    }
}

// The four u-combinations of each of kRows rows in one pattern (s[row] +
// offset + 12 l, l = 0 .. 3) into c[row][l].
template <int kRows>
SURFACES_LANES_INLINE void LoadCombinations(
    const double* const s[kRows], int offset, DoubleLanes c[kRows][4])
{
    constexpr int kColumn = kPatterns * kDoubleLanes;
    SURFACES_UNROLL
    for (int row = 0; row < kRows; ++row) {
        SURFACES_UNROLL
        for (int l = 0; l < 4; ++l)
            LoadLanes(c[row][l], s[row] + offset + l * kColumn);
    }
}

// Vector t of kRows rows from their u-combinations c, each lane as Combine
// adds: ((wv0 s0 + wv1 s1) + wv2 s2) + wv3 s3, with the weight vectors of
// vector t of the table w (from w + 16 t) loaded once for all the rows.
template <int kRows>
SURFACES_LANES_INLINE void VectorOfRows(
    const DoubleLanes c[kRows][4], const double* w, int t, DoubleLanes out[kRows])
{
    const double* wt = w + 4 * kDoubleLanes * t;
    DoubleLanes w0, w1, w2, w3;
    LoadLanes(w0, wt);
    LoadLanes(w1, wt + kDoubleLanes);
    LoadLanes(w2, wt + 2 * kDoubleLanes);
    LoadLanes(w3, wt + 3 * kDoubleLanes);
    SURFACES_UNROLL
    for (int row = 0; row < kRows; ++row)
        out[row] = ((w0 * c[row][0] + w1 * c[row][1]) + w2 * c[row][2]) + w3 * c[row][3];
}

// Vectors t0, t0 + 3, ... below vectors of one run (all of one pattern) in
// kRows sample rows at once, the rows' u-combinations s (in the pattern) in
// registers for all of them. With rest > 0 only the first rest doubles of
// the one vector t0 are stored.
template <int kRows>
SURFACES_LANES_INLINE void PatternVectors(const double* const s[kRows], const double* w, int t0,
    int vectors, double* const target[kRows], int rest = 0)
{
    DoubleLanes c[kRows][4];
    LoadCombinations<kRows>(s, 0, c);
    for (int t = t0; t < vectors; t += kPatterns) {
        DoubleLanes out[kRows];
        VectorOfRows<kRows>(c, w, t, out);
        SURFACES_UNROLL
        for (int row = 0; row < kRows; ++row) {
            double* at = target[row] + kDoubleLanes * t;
            if (rest == 0) {
                StoreLanes(at, out[row]);
            } else {
                // rest is 1, 2 or 3: the doubles one by one (a loop would
                // become a call of memcpy).
                at[0] = out[row][0];
                if (rest > 1)
                    at[1] = out[row][1];
                if (rest > 2)
                    at[2] = out[row][2];
            }
        }
    }
}

// The vectors of one pattern of a run of kVectors vectors (a count known
// when built) in kRows sample rows at once, written out in full: the same
// operations as PatternVectors, without a loop whose exit the processor would
// have to guess four or five vectors in.
template <int kRows, int kVectors, int kPattern>
SURFACES_LANES_INLINE void FixedPatternVectors(
    const double* const s[kRows], const double* w, double* const target[kRows])
{
    DoubleLanes c[kRows][4];
    LoadCombinations<kRows>(s, kDoubleLanes * kPattern, c);
    SURFACES_UNROLL
    for (int t = kPattern; t < kVectors; t += kPatterns) {
        DoubleLanes out[kRows];
        VectorOfRows<kRows>(c, w, t, out);
        SURFACES_UNROLL
        for (int row = 0; row < kRows; ++row)
            StoreLanes(target[row] + kDoubleLanes * t, out[row]);
    }
}

// kRows whole sample rows from their u-combinations (combinations[row], 12
// doubles per net column from column -1 on): run by run, and in each run
// pattern by pattern, so that the weights are shared by the rows. kVectors
// is the runs' count of whole vectors when known when built (the runs are
// then straight code), 0 otherwise.
template <int kRows, int kVectors>
SURFACES_LANES_INLINE void RowRuns(const RowShape& shape, const double* w,
    const double* const combinations[kRows], double* const rows[kRows])
{
    constexpr int kColumn = kPatterns * kDoubleLanes;
    const int vectors = kVectors > 0 ? kVectors : shape.runVectors;
    const double* s[kRows];
    double* target[kRows];
    for (int j = 0; j < shape.spans; ++j) {
        SURFACES_UNROLL
        for (int row = 0; row < kRows; ++row) {
            target[row] = rows[row] + shape.runDoubles * j;
            s[row] = combinations[row] + kColumn * j;
        }
        if constexpr (kVectors > 0) {
            FixedPatternVectors<kRows, kVectors, 0>(s, w, target);
            FixedPatternVectors<kRows, kVectors, 1>(s, w, target);
            FixedPatternVectors<kRows, kVectors, 2>(s, w, target);
        } else {
            SURFACES_UNROLL
            for (int pattern = 0; pattern < kPatterns; ++pattern) {
                const double* p[kRows];
                for (int row = 0; row < kRows; ++row)
                    p[row] = s[row] + kDoubleLanes * pattern;
                PatternVectors<kRows>(p, w, pattern, vectors, target);
            }
        }
    }
    // The last run ends with the first doubles of one more vector.
    if (shape.lastRest > 0) {
        const int j = shape.spans - 1;
        const int pattern = vectors % kPatterns;
        for (int row = 0; row < kRows; ++row) {
            target[row] = rows[row] + shape.runDoubles * j;
            s[row] = combinations[row] + kColumn * j + kDoubleLanes * pattern;
        }
        PatternVectors<kRows>(s, w, vectors, vectors + 1, target, shape.lastRest);
    }
}

// The counts of whole vectors of a run that have their own written-out form:
// the runs of the viewer's six-column net have 1 to 13, and those of its
// largest grids (15 to 18 samples per span along v), where the time goes,
// have kFixedRunVectors - kFixedCounts + 1 to kFixedRunVectors. Each count
// is a form of its own, so that a few keep the build short.
constexpr int kFixedRunVectors = 13;
constexpr int kFixedCounts = 3;

// Two sample rows, with the written-out runs of their count of vectors if
// there are any for it.
template <int... kCounts>
SURFACES_LANES_INLINE void TwoRowRuns(const RowShape& shape, const double* w,
    const double* const combinations[2], double* const rows[2],
    std::integer_sequence<int, kCounts...>)
{
    constexpr int kFirst = kFixedRunVectors - kFixedCounts + 1;
    const bool fixed = ((shape.runVectors == kFirst + kCounts
                            && (RowRuns<2, kFirst + kCounts>(shape, w, combinations, rows), true))
        || ...);
    if (!fixed)
        RowRuns<2, 0>(shape, w, combinations, rows);
}

// What every sample row of a grid is made from.
struct GridSource {
    const PatternedNet* net;
    const std::array<float, 4>* rowWeights; // the weights of every local u
    const double* w; // the patterned v weights of a run
    int spanRows; // NetRows - 1
    int spanPtsU;
    int sampRows;
    Point3** samp;
};

// Every sample row, two at a time: first the u-combinations of each, then
// their samples. Sample row r lies in span row i = r / (SpanPtsU - 1) + 1 at
// local u index m (the last row in the last span row, m = SpanPtsU - 1);
// i and m are followed row by row.
// Built for AVX2 where the processor has it (see vector_clones.h).
SURFACES_VECTOR_CLONES void SampleGrid(
    const GridSource& grid, const RowShape& shape, double* const combinations[2])
{
    const int columns = shape.spans + 3;
    int i = 1;
    int m = 0;
    for (int r = 0; r < grid.sampRows; r += 2) {
        const int count = std::min(2, grid.sampRows - r);
        double* rows[2] = {};
        for (int row = 0; row < count; ++row) {
            const PatternedNet& net = *grid.net;
            const RowSource source
                = { { net.At(i - 2, -1), net.At(i - 1, -1), net.At(i, -1), net.At(i + 1, -1) },
                      grid.rowWeights[m].data() };
            RowCombinations(source, columns, combinations[row]);
            rows[row] = &grid.samp[r + row][0].x;
            // The next row: the first one of the next span row, unless this
            // span row is the last.
            if (++m == grid.spanPtsU - 1 && i < grid.spanRows) {
                m = 0;
                ++i;
            }
        }
        if (count == 2)
            TwoRowRuns(
                shape, grid.w, combinations, rows, std::make_integer_sequence<int, kFixedCounts>());
        else
            RowRuns<1, 0>(shape, grid.w, combinations, rows);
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

// The same samples with the repeated work done once, whole sample rows at a
// time, two rows side by side: the weights of every local u and v once per
// call; per sample row the combination along u of every net column (it does
// not depend on v, and the spans sharing a column share it); and every sample
// computed once, by the span whose value stands in the plain order: on a
// border shared by two spans the later one (the next span row or column, at
// local index 0). Samples are formed in the grid's own layout, four doubles
// per vector, with the same operations in the same order as the plain form.
void SurfaceEngine::Kardinal()
{
    if (NetRows < 2 || NetCols < 2)
        return;
    // The weights of every local u, and of every local v (the same ones when
    // the spans have as many samples both ways).
    const float a = TensionA;
    std::vector<std::array<float, 4>> local(SpanPtsU + SpanPtsV);
    for (int m = 0; m < SpanPtsU; ++m)
        CardinalWeights(a, Parameter(m, SpanPtsU), local[m].data());
    const std::array<float, 4>* rowWeights = local.data();
    const std::array<float, 4>* columnLocal = rowWeights;
    if (SpanPtsV != SpanPtsU) {
        for (int n = 0; n < SpanPtsV; ++n)
            CardinalWeights(a, Parameter(n, SpanPtsV), local[SpanPtsU + n].data());
        columnLocal = rowWeights + SpanPtsU;
    }

    // The u-combinations of up to kRowsAtOnce sample rows.
    constexpr int kRowsAtOnce = 2;
    const std::size_t perRow = static_cast<std::size_t>(NetCols + 2) * kPatterns;
    // All tables in one allocation, each on a whole vector, so that no load
    // of a table crosses a cache line.
    AlignedDoubles table(
        (PatternedNet::Vectors(*this) + PatternedWeights::Vectors(SpanPtsV) + kRowsAtOnce * perRow)
        * kDoubleLanes);
    TableCarver carve(table.data());
    const PatternedNet net(*this, carve);
    const PatternedWeights columnWeights(columnLocal, SpanPtsV, carve);
    double* const combinations[kRowsAtOnce]
        = { carve.Take(perRow * kDoubleLanes), carve.Take(perRow * kDoubleLanes) };
    const RowShape shape(NetCols, SpanPtsV);

    const GridSource grid
        = { &net, rowWeights, columnWeights.Table(), NetRows - 1, SpanPtsU, SampRows, Samp };
    SampleGrid(grid, shape, combinations);
}

} // namespace surfaces
