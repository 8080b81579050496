#include "surfaces/clamped_knots.h"
#include "surfaces/cox_de_boor.h"
#include "surfaces/plain_forms.h"
#include "surfaces/simd/aligned_doubles.h"
#include "surfaces/simd/double_lanes.h"
#include "surfaces/simd/table_carver.h"
#include "surfaces/simd/vector_clones.h"
#include "surfaces/surface_engine.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace surfaces {

// The tensor-product cubic B-spline of the whole net over clamped uniform knots.
// Each sample is the full sum over the net: no span-wise evaluation.
//
//   Samp[i][j] = sum over m, n of N(m,3)(u) N(n,3)(v) Net[m][n],
//   u = i/(SampRows-1) with KnotU, KoefNu;  v = j/(SampCols-1) with KnotV, KoefNv.
//
// Each term is KoefNv(v) * (KoefNu(u) * Net[m][n]), added to the running sum
// with m outer and n inner.

namespace {

constexpr int kDegree = 3;

double SampleParameter(int index, int count)
{
    const double t = static_cast<double>(index) / (count - 1);
    return t == 1 ? kLastBSplineParameter : t;
}

void CreateKnots(SurfaceEngine& engine)
{
    engine.KnotU = new double[engine.NetRows + 6];
    engine.KnotV = new double[engine.NetCols + 6];
    FillClampedKnots(engine.KnotU, engine.NetRows);
    FillClampedKnots(engine.KnotV, engine.NetCols);
}

void DeleteKnots(SurfaceEngine& engine)
{
    delete[] engine.KnotU;
    delete[] engine.KnotV;
    engine.KnotU = nullptr;
    engine.KnotV = nullptr;
}

// True when a zero basis value always makes a zero term: every coordinate of
// the net is so far from overflow that a basis value (at most 1 and a few
// ulps) times it stays finite, and zero times a finite value is zero.
// Otherwise 0 times infinity would be NaN.
bool ZeroBasisGivesZeroTerms(const NetData& data)
{
    constexpr double kSafeMagnitude = 1e300;
    for (int m = 0; m < data.NetRows; ++m)
        for (int n = 0; n < data.NetCols; ++n) {
            const Point3& p = data.Net[m][n];
            for (double c : { p.x, p.y, p.z })
                if (!(std::fabs(c) <= kSafeMagnitude))
                    return false;
        }
    return true;
}

constexpr int kOrder = kDegree + 1;

// A net point, or a u-scaled one, as x y z x y z: its three patterns are
// the vectors that start at its first three doubles.
constexpr int kPointDoubles = 6;

// Every lane set to value, by a broadcast (FillLanes builds the vector lane by
// lane).
SURFACES_LANES_INLINE void BroadcastLanes(DoubleLanes& lanes, double value)
{
    static_assert(kDoubleLanes == 4);
    lanes = DoubleLanes { value, value, value, value };
}

// The span of t: the index s with knots[s] <= t < knots[s + 1], the one
// degree-0 basis function that is 1 at t, or -1 when t lies outside
// [knots[3], knots[controls]) (or is NaN). Inside, every other degree-0
// function is 0: the intervals before knots[3] and after knots[controls] are
// empty for clamped knots.
int KnotSpan(const double* knots, int controls, double t)
{
    if (!(t >= knots[kDegree] && t < knots[controls]))
        return -1;
    int s = kDegree;
    while (t >= knots[s + 1])
        ++s;
    return s;
}

// N(span - 3 + r, 3)(t[lane]) for r = 0 .. 3 into out[r * kDoubleLanes + lane],
// for kDoubleLanes parameters in the same knot span [knots[span],
// knots[span + 1]). These are the only basis functions that are not zero
// there. Each value is formed as the recursion forms it: level k from level
// k - 1, N(i,k) = a + b with a = (N(i,k-1) (t - knots[i])) / (knots[i+k] -
// knots[i]) and b = (N(i+1,k-1) (knots[i+k+1] - t)) / (knots[i+k+1] -
// knots[i+1]). The recursion's other values are zeros (a degree-0 value
// outside the span is 0, and zeros only make zeros), so of the two terms of
// the first and the last function of a level only the one from inside counts:
// a zero added to a value leaves it as it is. The denominators inside the
// span never vanish: each knot interval they span contains the span.
// Built for AVX2 where the processor has it (see vector_clones.h).
SURFACES_VECTOR_CLONES void CubicBasisInSpanLanes(
    const double* knots, int span, const double t[kDoubleLanes], double out[kOrder * kDoubleLanes])
{
    DoubleLanes tt;
    LoadLanes(tt, t);
    // left[d] = t - knots[span + 1 - d], right[d] = knots[span + d] - t.
    DoubleLanes left[kOrder], right[kOrder];
    SURFACES_UNROLL
    for (int d = 1; d <= kDegree; ++d) {
        left[d] = tt - knots[span + 1 - d];
        right[d] = knots[span + d] - tt;
    }
    // level[r] = N(span - k + r, k) of the current level k; each level is
    // formed from the right, so that level[r - 1] of the level below is still
    // there when level[r] is formed.
    DoubleLanes level[kOrder];
    FillLanes(level[0], 1);
    SURFACES_UNROLL
    for (int k = 1; k <= kDegree; ++k) {
        SURFACES_UNROLL
        for (int r = k; r >= 0; --r) {
            const int i = span - k + r;
            DoubleLanes a, b;
            if (r >= 1)
                a = level[r - 1] * left[k - r + 1] / (knots[i + k] - knots[i]);
            if (r < k)
                b = level[r] * right[r + 1] / (knots[i + k + 1] - knots[i + 1]);
            level[r] = r == 0 ? b : r == k ? a : a + b;
        }
    }
    SURFACES_UNROLL
    for (int r = 0; r < kOrder; ++r)
        StoreLanes(out + r * kDoubleLanes, level[r]);
}

// The sums may read the basis values of up to this many samples past the end
// of a row; the basis table has room for that.
constexpr int kSumBlocks = 4;
constexpr int kSumWidth = kSumBlocks * kDoubleLanes;
constexpr int kRunPadding = kSumWidth;

// The basis values of one direction at every sample parameter, each computed
// once: Value(s, c) = N(c,3)(t_s) for sample s and control index c, stored by
// control index so that OfControl(c) runs over the samples. First(s) .. Last(s)
// are the indices outside which every value of sample s is zero. The values
// outside the span's four are zeros; their signs, which never reach a sum
// (a zero term adds nothing, and 0 times infinity is NaN whatever the zero's
// sign), are not kept.
class BasisTable {
public:
    BasisTable(const double* knots, int samples, int controls)
        : samples_(samples)
        , controls_(controls)
        , values_(static_cast<std::size_t>(samples) * controls + kRunPadding)
        , first_(samples, controls)
        , last_(samples, controls - 1)
    {
        int s = 0;
        while (s < samples) {
            // Up to kDoubleLanes consecutive samples in one span, side by
            // side; the lanes past them repeat the last one and are dropped.
            double t[kDoubleLanes];
            t[0] = SampleParameter(s, samples);
            const int span = KnotSpan(knots, controls, t[0]);
            if (span < 0) {
                for (int c = 0; c < controls; ++c)
                    Set(s, c, CoxDeBoor(knots, kDegree, c, t[0]));
                ++s;
                continue;
            }
            int lanes = 1;
            while (lanes < kDoubleLanes && s + lanes < samples) {
                t[lanes] = SampleParameter(s + lanes, samples);
                if (KnotSpan(knots, controls, t[lanes]) != span)
                    break;
                ++lanes;
            }
            for (int lane = lanes; lane < kDoubleLanes; ++lane)
                t[lane] = t[lanes - 1];
            double out[kOrder * kDoubleLanes];
            CubicBasisInSpanLanes(knots, span, t, out);
            for (int lane = 0; lane < lanes; ++lane)
                for (int r = 0; r < kOrder; ++r)
                    Set(s + lane, span - kDegree + r, out[r * kDoubleLanes + lane]);
            s += lanes;
        }
    }

    // Every index counts, for nets where a zero basis value need not make a
    // zero term.
    void WidenSupport()
    {
        std::fill(first_.begin(), first_.end(), 0);
        std::fill(last_.begin(), last_.end(), controls_ - 1);
    }

    double Value(int s, int c) const { return values_[static_cast<std::size_t>(c) * samples_ + s]; }
    const double* OfControl(int c) const
    {
        return &values_[static_cast<std::size_t>(c) * samples_];
    }
    int Samples() const { return samples_; }
    int First(int s) const { return first_[s]; }
    int Last(int s) const { return last_[s]; }

private:
    // Called with c ascending for each s.
    void Set(int s, int c, double value)
    {
        values_[static_cast<std::size_t>(c) * samples_ + s] = value;
        if (value != 0) {
            first_[s] = std::min(first_[s], c);
            last_[s] = c;
        }
    }

    int samples_;
    int controls_;
    std::vector<double> values_;
    std::vector<int> first_;
    std::vector<int> last_;
};

// A run of sample columns [begin, end) summed over the same control columns
// nFirst .. nLast: the union of their supports, at most an order (4) wide
// unless the support was widened.
struct ColumnRun {
    int begin, end;
    int nFirst, nLast;
};

std::vector<ColumnRun> ColumnRuns(const BasisTable& basis, int samples)
{
    std::vector<ColumnRun> runs;
    runs.reserve(samples);
    for (int j = 0; j < samples; ++j) {
        const int first = basis.First(j);
        const int last = basis.Last(j);
        if (!runs.empty()) {
            ColumnRun& run = runs.back();
            const int nFirst = std::min(run.nFirst, first);
            const int nLast = std::max(run.nLast, last);
            if (nLast - nFirst < kOrder || (run.nFirst == first && run.nLast == last)) {
                run = { run.begin, j + 1, nFirst, nLast };
                continue;
            }
        }
        runs.push_back({ j, j + 1, first, last });
    }
    return runs;
}

// The samples [begin, end) of one row, each lane adding its terms m outer,
// n inner, as the plain sum does:
//   sum[j] <- sum[j] + KoefNv(v_j) * (KoefNu(u) * Net[m][n]),
// with the sums of kSumWidth samples held in registers (one coordinate per
// vector) over all the terms and stored once into row[j]. The last block may
// reach past end: those lanes sum terms of columns outside the run and are
// not stored. This is the form for runs of any width (a widened support, or
// small nets and grids); SumBlocks takes the runs an order wide.
SURFACES_LANES_INLINE void SumRun(const ColumnRun& run, int mFirst, int mLast, int netCols,
    const double* terms, const BasisTable& basisV, Point3* row)
{
    for (int j = run.begin; j < run.end; j += kSumWidth) {
        DoubleLanes sumX[kSumBlocks], sumY[kSumBlocks], sumZ[kSumBlocks];
        for (int b = 0; b < kSumBlocks; ++b) {
            FillLanes(sumX[b], 0);
            FillLanes(sumY[b], 0);
            FillLanes(sumZ[b], 0);
        }
        for (int m = mFirst; m <= mLast; ++m)
            for (int n = run.nFirst; n <= run.nLast; ++n) {
                const double* term = terms + (m * netCols + n) * kPointDoubles;
                DoubleLanes termX, termY, termZ;
                BroadcastLanes(termX, term[0]);
                BroadcastLanes(termY, term[1]);
                BroadcastLanes(termZ, term[2]);
                const double* nv = basisV.OfControl(n) + j;
                for (int b = 0; b < kSumBlocks; ++b) {
                    DoubleLanes v;
                    LoadLanes(v, nv + b * kDoubleLanes);
                    sumX[b] = sumX[b] + v * termX;
                    sumY[b] = sumY[b] + v * termY;
                    sumZ[b] = sumZ[b] + v * termZ;
                }
            }
        for (int b = 0; b < kSumBlocks; ++b)
            for (int lane = 0; lane < kDoubleLanes; ++lane) {
                const int column = j + b * kDoubleLanes + lane;
                if (column < run.end)
                    row[column] = Point3(sumX[b][lane], sumY[b][lane], sumZ[b][lane]);
            }
    }
}

// The basis values of the runs whose support is an order wide, in vectors of
// four of the run's doubles as the grid stores them: vector k of a run holds
// doubles 4k .. 4k + 3 of its points, whose lane l is coordinate
// (4k + l) mod 3 of its sample (4k + l) / 3. A run's vectors are summed in
// units of up to kUnitVectors; a unit's values lie [q][v][lane]: for control
// column nFirst + q and the unit's vector v, the values of the lanes'
// samples, and 0 for the lanes past the end of the run (their sums reach into
// the next run, which rewrites them, or past the row, and are not stored).
// first[r] is the first unit of run r.
constexpr int kUnitVectors = 12;
// Unrolls a loop over the vectors of a unit (SURFACES_UNROLL unrolls eight).
#define BSPLINE_UNROLL_UNIT _Pragma("GCC unroll 16")
// The vectors of x y z x y z doubles of a net row of the viewer's six points.
constexpr int kViewerNetVectors = 9;

struct VectorUnit {
    int first, vectors;
    int basis;
};

struct ColumnUnits {
    std::vector<int> first;
    std::vector<VectorUnit> units;
    AlignedDoubles values;
};

int RunVectors(const ColumnRun& run)
{
    return (3 * (run.end - run.begin) + kDoubleLanes - 1) / kDoubleLanes;
}

bool OrderWide(const ColumnRun& run)
{
    return run.nLast - run.nFirst == kOrder - 1;
}

// The basis values of one run an order wide into values (zeros), its
// vectors in units of up to unitVectors, one unit after the other: a unit of
// v vectors lies [q][v][lane], the values of control column nFirst + q at
// the samples of the vector's lanes. Each sample's four values are read once
// for its three doubles.
void PackRunValues(const ColumnRun& run, const BasisTable& basis, int unitVectors, double* values)
{
    const int vectors = RunVectors(run);
    int d = 0;
    for (int j = run.begin; j < run.end; ++j) {
        double value[kOrder];
        for (int q = 0; q < kOrder; ++q)
            value[q] = basis.Value(j, run.nFirst + q);
        for (int coordinate = 0; coordinate < 3; ++coordinate, ++d) {
            const int k = d / kDoubleLanes;
            const int unitFirst = k / unitVectors * unitVectors;
            const int width = std::min(unitVectors, vectors - unitFirst);
            double* lanes = values + unitFirst * kOrder * kDoubleLanes
                + (k - unitFirst) * kDoubleLanes + d % kDoubleLanes;
            for (int q = 0; q < kOrder; ++q)
                lanes[q * width * kDoubleLanes] = value[q];
        }
    }
}

ColumnUnits PackColumnUnits(const std::vector<ColumnRun>& runs, const BasisTable& basis)
{
    std::vector<int> first;
    std::vector<VectorUnit> units;
    int doubles = 0;
    for (const ColumnRun& run : runs) {
        first.push_back(static_cast<int>(units.size()));
        if (!OrderWide(run))
            continue;
        const int vectors = RunVectors(run);
        for (int k = 0; k < vectors; k += kUnitVectors) {
            const int count = std::min(kUnitVectors, vectors - k);
            units.push_back({ k, count, doubles });
            doubles += count * kOrder * kDoubleLanes;
        }
    }
    first.push_back(static_cast<int>(units.size()));
    ColumnUnits packed { std::move(first), std::move(units), AlignedDoubles(doubles) };
    for (std::size_t r = 0; r < runs.size(); ++r)
        if (packed.first[r] < packed.first[r + 1])
            PackRunValues(runs[r], basis, kUnitVectors,
                packed.values.data() + packed.units[packed.first[r]].basis);
    return packed;
}

// kVectors vectors of one row, over a run whose support is an order wide:
// each lane adds its terms m outer, n inner, as the plain sum does, with
// every sum in registers over all the terms. The lanes hold the samples'
// coordinates as the grid stores them, so the sums are stored without
// shuffles; the terms of a u-scaled net point, as x y z x y z, give the
// three lane patterns at its first three doubles, and serve every vector of
// their pattern. basis is the unit's values, terms the point (mFirst,
// nFirst) with the points of the next m termStride doubles on. The sums are
// stored once, the first stored doubles of them into target.
template <int kVectors>
SURFACES_LANES_INLINE void SumVectors(const double* basis, const double* terms, int mCount,
    int termStride, double* target, int stored)
{
    constexpr int kPatterns = kVectors < 3 ? kVectors : 3;
    DoubleLanes sum[kVectors];
    BSPLINE_UNROLL_UNIT
    for (int v = 0; v < kVectors; ++v)
        FillLanes(sum[v], 0);
    for (int m = 0; m < mCount; ++m) {
        const double* term = terms + m * termStride;
#pragma GCC unroll 1
        for (int q = 0; q < kOrder; ++q) {
            const double* t = term + q * kPointDoubles;
            DoubleLanes pattern[kPatterns];
            SURFACES_UNROLL
            for (int p = 0; p < kPatterns; ++p)
                LoadLanes(pattern[p], t + p);
            const double* nv = basis + q * kVectors * kDoubleLanes;
            BSPLINE_UNROLL_UNIT
            for (int v = 0; v < kVectors; ++v) {
                DoubleLanes b;
                LoadLanes(b, nv + v * kDoubleLanes);
                sum[v] = sum[v] + b * pattern[v % 3];
            }
        }
    }
    BSPLINE_UNROLL_UNIT
    for (int v = 0; v + 1 < kVectors; ++v)
        StoreLanes(target + v * kDoubleLanes, sum[v]);
    const int last = (kVectors - 1) * kDoubleLanes;
    if (stored >= kVectors * kDoubleLanes) {
        StoreLanes(target + last, sum[kVectors - 1]);
        return;
    }
    double lanes[kDoubleLanes];
    StoreLanes(lanes, sum[kVectors - 1]);
    for (int lane = 0; lane < stored - last; ++lane)
        target[last + lane] = lanes[lane];
}

// One unit of a run, by its number of vectors.
SURFACES_LANES_INLINE void SumUnit(const VectorUnit& unit, const double* basis, const double* terms,
    int mCount, int termStride, double* target, int stored)
{
    switch (unit.vectors) {
#define BSPLINE_UNIT_CASE(kVectors)                                                                \
    case kVectors:                                                                                 \
        SumVectors<kVectors>(basis, terms, mCount, termStride, target, stored);                    \
        break;
        BSPLINE_UNIT_CASE(1)
        BSPLINE_UNIT_CASE(2)
        BSPLINE_UNIT_CASE(3)
        BSPLINE_UNIT_CASE(4)
        BSPLINE_UNIT_CASE(5)
        BSPLINE_UNIT_CASE(6)
        BSPLINE_UNIT_CASE(7)
        BSPLINE_UNIT_CASE(8)
        BSPLINE_UNIT_CASE(9)
        BSPLINE_UNIT_CASE(10)
        BSPLINE_UNIT_CASE(11)
    default:
        SumVectors<kUnitVectors>(basis, terms, mCount, termStride, target, stored);
        break;
#undef BSPLINE_UNIT_CASE
    }
}

// The u-scaled net points of one net row, vectors vectors of its x y z x y z
// doubles: u * net into term. With the count known (the viewer's nets) the
// loop is unrolled.
template <int kVectors>
SURFACES_LANES_INLINE void ScaleNetRow(
    const DoubleLanes& u, const double* net, double* term, int vectors)
{
    if constexpr (kVectors > 0) {
        BSPLINE_UNROLL_UNIT
        for (int k = 0; k < kVectors; ++k) {
            DoubleLanes lanes;
            LoadLanes(lanes, net + k * kDoubleLanes);
            StoreLanes(term + k * kDoubleLanes, u * lanes);
        }
    } else {
        for (int k = 0; k < vectors; ++k) {
            DoubleLanes lanes;
            LoadLanes(lanes, net + k * kDoubleLanes);
            StoreLanes(term + k * kDoubleLanes, u * lanes);
        }
    }
}

// One sample row i: the u-scaled net points KoefNu(u) * Net[m][n] of rows
// mFirst .. mLast into terms, as x y z x y z, formed from the net in that
// form (netLanes) times the basis value in every lane; then every run of
// columns, in order. A run's last vector may reach into the next run,
// which rewrites those samples.
SURFACES_LANES_INLINE void SumRow(const std::vector<ColumnRun>& runs, const ColumnUnits& units,
    const BasisTable& basisU, int i, int netCols, const double* netLanes, double* terms,
    const BasisTable& basisV, Point3* row)
{
    const int mFirst = basisU.First(i);
    const int mLast = basisU.Last(i);
    // The last vector of a net row may reach into the next one, which
    // rewrites it (the tables have a vector of room past the last row).
    const int vectors = (netCols * kPointDoubles + kDoubleLanes - 1) / kDoubleLanes;
    for (int m = mFirst; m <= mLast; ++m) {
        DoubleLanes u;
        BroadcastLanes(u, basisU.Value(i, m));
        const double* net = netLanes + m * netCols * kPointDoubles;
        double* term = terms + m * netCols * kPointDoubles;
        if (vectors == kViewerNetVectors)
            ScaleNetRow<kViewerNetVectors>(u, net, term, vectors);
        else
            ScaleNetRow<0>(u, net, term, vectors);
    }
    const int mCount = mLast - mFirst + 1;
    const int termStride = netCols * kPointDoubles;
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const ColumnRun& run = runs[r];
        if (!OrderWide(run)) {
            SumRun(run, mFirst, mLast, netCols, terms, basisV, row);
            continue;
        }
        // The doubles of the row from the run's first sample on.
        const int rowDoubles = 3 * (basisV.Samples() - run.begin);
        const double* first = terms + (mFirst * netCols + run.nFirst) * kPointDoubles;
        double* target = &row[run.begin].x;
        for (int u = units.first[r]; u < units.first[r + 1]; ++u) {
            const VectorUnit& unit = units.units[u];
            const int offset = unit.first * kDoubleLanes;
            SumUnit(unit, units.values.data() + unit.basis, first, mCount, termStride,
                target + offset, rowDoubles - offset);
        }
    }
}

// Every sample row, in order.
// Built for AVX2 where the processor has it (see vector_clones.h).
SURFACES_VECTOR_CLONES void SumGrid(const std::vector<ColumnRun>& runs, const ColumnUnits& units,
    const BasisTable& basisU, int netCols, const double* netLanes, double* terms,
    const BasisTable& basisV, Point3** grid)
{
    for (int i = 0; i < basisU.Samples(); ++i)
        SumRow(runs, units, basisU, i, netCols, netLanes, terms, basisV, grid[i]);
}

// Rows of the same u-support, up to kBlockRows of them, summed side by side:
// a vector's basis values are the same in every row and for every m, so they
// stay in registers while the terms of the rows are memory operands of the
// multiplies. The terms of a block lie [m][n][r] in slots of kSlotDoubles,
// x y z x y z and two doubles of room, so that a point's three patterns
// start at the slot's first three doubles and the slot is two vectors.
constexpr int kBlockRows = 8;
constexpr int kSlotDoubles = 8;
constexpr int kBlockPointDoubles = kBlockRows * kSlotDoubles;
// The three patterns of a point read the first six doubles of its slot; the
// last two of them are formed as a pair, so that each point of a block takes
// one full store and one half store, and the slot's two doubles of room stay
// as they are.
using DoublePair = double __attribute__((vector_size(2 * sizeof(double))));
// The basis values of vector k of a run lie [q][lane] from kVectorBasisDoubles
// k on: for control column nFirst + q, the values of the lanes' samples, and
// 0 for the lanes past the end of the run (their sums reach into the next
// run, which rewrites them, or past the row, and are not stored).
constexpr int kVectorBasisDoubles = kOrder * kDoubleLanes;

// One vector of kRows rows: basis is its values (see kVectorBasisDoubles);
// terms the pattern of the vector in the slot of (mFirst, nFirst) of the
// first row; each lane adds its terms m outer, n inner, as the plain sum
// does, and the sums are stored into out[r] + offset, stored doubles of them
// (all four when stored is four or more).
template <int kRows>
SURFACES_LANES_INLINE void SumColumn(const double* basis, const double* terms, int mCount,
    int mStride, double* const* out, int offset, int stored)
{
    DoubleLanes b[kOrder];
    SURFACES_UNROLL
    for (int q = 0; q < kOrder; ++q)
        LoadLanes(b[q], basis + q * kDoubleLanes);
    DoubleLanes sum[kRows];
    SURFACES_UNROLL
    for (int r = 0; r < kRows; ++r)
        FillLanes(sum[r], 0);
    for (int m = 0; m < mCount; ++m) {
        const double* t = terms + m * mStride;
        SURFACES_UNROLL
        for (int q = 0; q < kOrder; ++q)
            SURFACES_UNROLL
        for (int r = 0; r < kRows; ++r) {
            DoubleLanes term;
            LoadLanes(term, t + q * kBlockPointDoubles + r * kSlotDoubles);
            sum[r] = sum[r] + b[q] * term;
        }
    }
    SURFACES_UNROLL
    for (int r = 0; r < kRows; ++r) {
        if (stored >= kDoubleLanes) {
            StoreLanes(out[r] + offset, sum[r]);
            continue;
        }
        double lanes[kDoubleLanes];
        StoreLanes(lanes, sum[r]);
        for (int lane = 0; lane < kDoubleLanes; ++lane)
            if (lane < stored)
                out[r][offset + lane] = lanes[lane];
    }
}

// Every run (all an order wide) of kRows rows whose terms are in block; the
// basis values of the runs follow each other from runBasis on.
template <int kRows>
SURFACES_LANES_INLINE void SumRowBlock(const std::vector<ColumnRun>& runs, const double* runBasis,
    const double* block, int mCount, int netCols, int samples, double* const* out)
{
    const int mStride = netCols * kBlockPointDoubles;
    for (const ColumnRun& run : runs) {
        const double* terms = block + run.nFirst * kBlockPointDoubles;
        const int begin = 3 * run.begin;
        const int rowDoubles = 3 * samples - begin;
        const int vectors = RunVectors(run);
        for (int k = 0; k < vectors; ++k)
            SumColumn<kRows>(runBasis + k * kVectorBasisDoubles, terms + k % 3, mCount, mStride,
                out, begin + k * kDoubleLanes, rowDoubles - k * kDoubleLanes);
        runBasis += vectors * kVectorBasisDoubles;
    }
}

// The doubles of the basis values of every run in the layout of SumColumn.
std::size_t RunBasisDoubles(const std::vector<ColumnRun>& runs)
{
    std::size_t doubles = 0;
    for (const ColumnRun& run : runs)
        doubles += static_cast<std::size_t>(RunVectors(run)) * kVectorBasisDoubles;
    return doubles;
}

// The basis values of every run (all an order wide) in the layout of
// SumColumn, one run after the other, into values (zeros).
void PackRunBasis(const std::vector<ColumnRun>& runs, const BasisTable& basis, double* values)
{
    // Units of one vector each are that layout.
    for (const ColumnRun& run : runs) {
        PackRunValues(run, basis, 1, values);
        values += RunVectors(run) * kVectorBasisDoubles;
    }
}

// Every sample row, in blocks of rows of the same u-support (the runs of
// columns all an order wide). netSlots holds the net points in slots.
// Built for AVX2 where the processor has it (see vector_clones.h).
SURFACES_VECTOR_CLONES void SumGridInRowBlocks(const std::vector<ColumnRun>& runs,
    const double* runBasis, const BasisTable& basisU, int netCols, const double* netSlots,
    double* block, int samples, Point3** grid)
{
    const int rows = basisU.Samples();
    int i = 0;
    while (i < rows) {
        const int mFirst = basisU.First(i);
        const int mLast = basisU.Last(i);
        int count = 1;
        while (count < kBlockRows && i + count < rows && basisU.First(i + count) == mFirst
            && basisU.Last(i + count) == mLast)
            ++count;
        for (int r = 0; r < count; ++r)
            for (int m = mFirst; m <= mLast; ++m) {
                DoubleLanes u;
                BroadcastLanes(u, basisU.Value(i + r, m));
                for (int n = 0; n < netCols; ++n) {
                    const double* net = netSlots + (m * netCols + n) * kSlotDoubles;
                    double* slot = block + ((m - mFirst) * netCols + n) * kBlockPointDoubles
                        + r * kSlotDoubles;
                    DoubleLanes low;
                    LoadLanes(low, net);
                    StoreLanes(slot, u * low);
                    DoublePair high;
                    std::memcpy(&high, net + kDoubleLanes, sizeof high);
                    const DoublePair product = __builtin_shufflevector(u, u, 0, 1) * high;
                    std::memcpy(slot + kDoubleLanes, &product, sizeof product);
                }
            }
        double* out[kBlockRows];
        for (int r = 0; r < kBlockRows; ++r)
            out[r] = &grid[i + std::min(r, count - 1)]->x;
        const int mCount = std::max(0, mLast - mFirst + 1);
        switch (count) {
#define BSPLINE_BLOCK_CASE(kRows)                                                                  \
    case kRows:                                                                                    \
        SumRowBlock<kRows>(runs, runBasis, block, mCount, netCols, samples, out);                  \
        break;
            BSPLINE_BLOCK_CASE(1)
            BSPLINE_BLOCK_CASE(2)
            BSPLINE_BLOCK_CASE(3)
            BSPLINE_BLOCK_CASE(4)
            BSPLINE_BLOCK_CASE(5)
            BSPLINE_BLOCK_CASE(6)
            BSPLINE_BLOCK_CASE(7)
        default:
            SumRowBlock<kBlockRows>(runs, runBasis, block, mCount, netCols, samples, out);
            break;
#undef BSPLINE_BLOCK_CASE
        }
        i += count;
    }
}

// The net points as x y z x y z (and, past six, on in the same order), each
// in doubles doubles, stride doubles apart, into lanes.
void FillNetLanes(const NetData& data, int doubles, int stride, double* lanes)
{
    for (int m = 0; m < data.NetRows; ++m)
        for (int n = 0; n < data.NetCols; ++n) {
            double* point = lanes + (m * data.NetCols + n) * stride;
            const Point3& p = data.Net[m][n];
            const double coordinates[3] = { p.x, p.y, p.z };
            for (int d = 0; d < doubles; ++d)
                point[d] = coordinates[d % 3];
        }
}

// The net points as FillNetLanes lays them out, with a vector of room past
// the last point.
AlignedDoubles NetInLanes(const NetData& data, int doubles)
{
    AlignedDoubles lanes(
        static_cast<std::size_t>(data.NetRows) * data.NetCols * doubles + kDoubleLanes);
    FillNetLanes(data, doubles, doubles, lanes.data());
    return lanes;
}

// The net points in slots (zeros): x y z x y z and two zeros.
void NetInSlots(const NetData& data, double* slots)
{
    FillNetLanes(data, kPointDoubles, kSlotDoubles, slots);
}

} // namespace

double SurfaceEngine::KoefNu(int k, int i, double t) const
{
    return CoxDeBoor(KnotU, k, i, t);
}

double SurfaceEngine::KoefNv(int k, int i, double t) const
{
    return CoxDeBoor(KnotV, k, i, t);
}

void MyBSplinePlain(SurfaceEngine& engine)
{
    CreateKnots(engine);
    for (int i = 0; i < engine.SampRows; ++i) {
        for (int j = 0; j < engine.SampCols; ++j) {
            const double u = SampleParameter(i, engine.SampRows);
            const double v = SampleParameter(j, engine.SampCols);
            Point3& sample = engine.Samp[i][j];
            sample = Point3();
            for (int m = 0; m < engine.NetRows; ++m)
                for (int n = 0; n < engine.NetCols; ++n)
                    sample = sample
                        + engine.KoefNv(kDegree, n, v)
                            * (engine.KoefNu(kDegree, m, u) * engine.Net[m][n]);
        }
    }
    DeleteKnots(engine);
}

// The same sums with the repeated work done once: the basis values per sample
// row and per sample column (one table when both directions have the same
// knots and parameters), and the u-scaled net points of a row. When every
// run of columns has a support exactly an order wide, up to eight rows of
// the same u-support are summed side by side, one vector of four doubles of
// each at a time, with its basis values in registers for all the terms;
// otherwise the columns of a row are summed side by side, up to sixteen at
// a time with their sums in registers. Terms outside the support of u or v
// are skipped: such a term is a zero (unless the net is near overflow), and
// adding a zero leaves the running sum as it is (the sum starts at +0 and
// can never become -0, so even its sign is kept).
void SurfaceEngine::MyBSpline()
{
    CreateKnots(*this);
    BasisTable basisU(KnotU, SampRows, NetRows);
    // The same knots and parameters give the same table.
    const bool sameBasis = SampRows == SampCols && NetRows == NetCols;
    std::optional<BasisTable> ownBasisV;
    if (!sameBasis)
        ownBasisV.emplace(KnotV, SampCols, NetCols);
    BasisTable& basisV = sameBasis ? basisU : *ownBasisV;
    DeleteKnots(*this);
    if (!ZeroBasisGivesZeroTerms(*this)) {
        basisU.WidenSupport();
        basisV.WidenSupport();
    }
    const std::vector<ColumnRun> runs = ColumnRuns(basisV, SampCols);
    const std::size_t points = static_cast<std::size_t>(NetRows) * NetCols;
    if (std::all_of(runs.begin(), runs.end(), OrderWide)) {
        // The runs' basis values, the net points in slots and the block of
        // terms, in one table.
        const std::size_t basisDoubles = RunBasisDoubles(runs);
        const std::size_t slotDoubles = points * kSlotDoubles;
        const std::size_t blockDoubles = points * kBlockPointDoubles;
        AlignedDoubles table(TableCarver::Size(basisDoubles) + TableCarver::Size(slotDoubles)
            + TableCarver::Size(blockDoubles));
        TableCarver carver(table.data());
        double* runBasis = carver.Take(basisDoubles);
        double* netSlots = carver.Take(slotDoubles);
        double* block = carver.Take(blockDoubles);
        PackRunBasis(runs, basisV, runBasis);
        NetInSlots(*this, netSlots);
        SumGridInRowBlocks(runs, runBasis, basisU, NetCols, netSlots, block, SampCols, Samp);
        return;
    }
    const ColumnUnits units = PackColumnUnits(runs, basisV);
    const AlignedDoubles netLanes = NetInLanes(*this, kPointDoubles);
    AlignedDoubles terms(points * kPointDoubles + kDoubleLanes);
    SumGrid(runs, units, basisU, NetCols, netLanes.data(), terms.data(), basisV, Samp);
}

} // namespace surfaces
