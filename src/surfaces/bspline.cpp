#include "surfaces/clamped_knots.h"
#include "surfaces/cox_de_boor.h"
#include "surfaces/plain_forms.h"
#include "surfaces/simd/aligned_doubles.h"
#include "surfaces/simd/double_lanes.h"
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

// Four points as the grid stores them: three vectors, whose lanes hold the
// coordinates in the patterns (x y z x) (y z x y) (z x y z).
constexpr int kTermDoubles = 3 * kDoubleLanes;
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

// The basis values of the runs whose support is an order wide, four columns
// at a time in the lane patterns of their points: block k of a run holds, for
// each q, the values N(nFirst + q, 3)(v_j) of columns j = begin + 4 k + p as
// three vectors (v0 v0 v0 v1) (v1 v1 v2 v2) (v2 v3 v3 v3), at
// [kBlockDoubles (first + k) + kTermDoubles q], and 0 for the columns past
// the end of the run. first[r] is the first block of run r.
constexpr int kBlockDoubles = kOrder * kTermDoubles;

struct ColumnBlocks {
    std::vector<int> first;
    AlignedDoubles values;
};

int RunVectors(const ColumnRun& run)
{
    return (run.end - run.begin + kDoubleLanes - 1) / kDoubleLanes;
}

bool OrderWide(const ColumnRun& run)
{
    return run.nLast - run.nFirst == kOrder - 1;
}

ColumnBlocks PackColumnBlocks(const std::vector<ColumnRun>& runs, const BasisTable& basis)
{
    std::vector<int> first;
    int vectors = 0;
    for (const ColumnRun& run : runs) {
        first.push_back(vectors);
        if (OrderWide(run))
            vectors += RunVectors(run);
    }
    ColumnBlocks blocks { std::move(first), AlignedDoubles(vectors * kBlockDoubles) };
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const ColumnRun& run = runs[r];
        if (!OrderWide(run))
            continue;
        double* values = blocks.values.data() + blocks.first[r] * kBlockDoubles;
        for (int k = 0; k < RunVectors(run); ++k)
            for (int q = 0; q < kOrder; ++q)
                for (int d = 0; d < kTermDoubles; ++d) {
                    // Double d of four points belongs to point d / 3.
                    const int j = run.begin + k * kDoubleLanes + d / 3;
                    values[k * kBlockDoubles + q * kTermDoubles + d]
                        = j < run.end ? basis.Value(j, run.nFirst + q) : 0;
                }
    }
    return blocks;
}

// kBlocks blocks of four columns of one row, over a run whose support is an
// order wide: each lane adds its terms m outer, n inner, as the plain sum
// does, with every sum in registers over all the terms. The lanes hold the
// samples' coordinates as the grid stores them, so the sums are stored
// without shuffles; the terms of a u-scaled net point, in the same patterns,
// serve every block. basis is the first block, terms the point (mFirst,
// nFirst) with the points of the next m termStride doubles on. The sums are
// stored once, the first count of them into target.
template <int kBlocks>
SURFACES_LANES_INLINE void SumBlocks(
    const double* basis, const double* terms, int mCount, int termStride, Point3* target, int count)
{
    DoubleLanes sum[kBlocks][3];
    SURFACES_UNROLL
    for (int b = 0; b < kBlocks; ++b) {
        FillLanes(sum[b][0], 0);
        FillLanes(sum[b][1], 0);
        FillLanes(sum[b][2], 0);
    }
    for (int m = 0; m < mCount; ++m) {
        const double* term = terms + m * termStride;
#pragma GCC unroll 1
        for (int q = 0; q < kOrder; ++q) {
            const double* t = term + q * kPointDoubles;
            DoubleLanes t0, t1, t2;
            LoadLanes(t0, t);
            LoadLanes(t1, t + 1);
            LoadLanes(t2, t + 2);
            SURFACES_UNROLL
            for (int b = 0; b < kBlocks; ++b) {
                const double* nv = basis + b * kBlockDoubles + q * kTermDoubles;
                DoubleLanes v0, v1, v2;
                LoadLanes(v0, nv);
                LoadLanes(v1, nv + kDoubleLanes);
                LoadLanes(v2, nv + 2 * kDoubleLanes);
                sum[b][0] = sum[b][0] + v0 * t0;
                sum[b][1] = sum[b][1] + v1 * t1;
                sum[b][2] = sum[b][2] + v2 * t2;
            }
        }
    }
    double* out = &target->x;
    if (count >= kBlocks * kDoubleLanes) {
        SURFACES_UNROLL
        for (int b = 0; b < kBlocks; ++b) {
            StoreLanes(out + b * kTermDoubles, sum[b][0]);
            StoreLanes(out + b * kTermDoubles + kDoubleLanes, sum[b][1]);
            StoreLanes(out + b * kTermDoubles + 2 * kDoubleLanes, sum[b][2]);
        }
        return;
    }
    SURFACES_UNROLL
    for (int b = 0; b < kBlocks; ++b) {
        const int points = std::min(kDoubleLanes, count - b * kDoubleLanes);
        if (points <= 0)
            break;
        if (points == kDoubleLanes) {
            StoreLanes(out + b * kTermDoubles, sum[b][0]);
            StoreLanes(out + b * kTermDoubles + kDoubleLanes, sum[b][1]);
            StoreLanes(out + b * kTermDoubles + 2 * kDoubleLanes, sum[b][2]);
            continue;
        }
        double doubles[kTermDoubles];
        StoreLanes(doubles, sum[b][0]);
        StoreLanes(doubles + kDoubleLanes, sum[b][1]);
        StoreLanes(doubles + 2 * kDoubleLanes, sum[b][2]);
        std::memcpy(out + b * kTermDoubles, doubles, points * sizeof(Point3));
    }
}

// One sample row: the u-scaled net points KoefNu(u) * Net[m][n] of rows
// mFirst .. mLast into terms, as x y z x y z, formed from the net in that
// form (netLanes) times the basis value in every lane; then every run of
// columns, in order. A run's last vector may reach into the next run,
// which rewrites those samples.
// Built for AVX2 where the processor has it (see vector_clones.h).
SURFACES_VECTOR_CLONES void SumRow(const std::vector<ColumnRun>& runs, const ColumnBlocks& blocks,
    int mFirst, int mLast, const double* basisU, int netCols, const double* netLanes, double* terms,
    const BasisTable& basisV, Point3* row)
{
    for (int m = mFirst; m <= mLast; ++m) {
        DoubleLanes u;
        BroadcastLanes(u, basisU[m]);
        const double* net = netLanes + m * netCols * kPointDoubles;
        double* term = terms + m * netCols * kPointDoubles;
        // The last vector of a row may reach into the next one, which
        // rewrites it (the tables have a vector of room past the last row).
        for (int k = 0; k < (netCols * kPointDoubles + kDoubleLanes - 1) / kDoubleLanes; ++k) {
            DoubleLanes lanes;
            LoadLanes(lanes, net + k * kDoubleLanes);
            StoreLanes(term + k * kDoubleLanes, u * lanes);
        }
    }
    const int samples = basisV.Samples();
    const int mCount = mLast - mFirst + 1;
    const int termStride = netCols * kPointDoubles;
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const ColumnRun& run = runs[r];
        if (!OrderWide(run)) {
            SumRun(run, mFirst, mLast, netCols, terms, basisV, row);
            continue;
        }
        const double* first = terms + (mFirst * netCols + run.nFirst) * kPointDoubles;
        const double* basis = blocks.values.data() + blocks.first[r] * kBlockDoubles;
        int j = run.begin;
        int vectors = RunVectors(run);
        for (; vectors >= 4; vectors -= 4, j += 4 * kDoubleLanes, basis += 4 * kBlockDoubles)
            SumBlocks<4>(basis, first, mCount, termStride, row + j, samples - j);
        if (vectors == 3)
            SumBlocks<3>(basis, first, mCount, termStride, row + j, samples - j);
        else if (vectors == 2)
            SumBlocks<2>(basis, first, mCount, termStride, row + j, samples - j);
        else if (vectors == 1)
            SumBlocks<1>(basis, first, mCount, termStride, row + j, samples - j);
    }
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
// knots and parameters), and the u-scaled net points of a row; the columns
// of a row are summed side by side, up to sixteen at a time with their sums
// in registers. Terms outside the support of u or v are skipped: such a term
// is a zero (unless the net is near overflow), and adding a zero leaves the
// running sum as it is (the sum starts at +0 and can never become -0, so even
// its sign is kept).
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
    const ColumnBlocks blocks = PackColumnBlocks(runs, basisV);
    AlignedDoubles terms(
        static_cast<std::size_t>(NetRows) * NetCols * kPointDoubles + kDoubleLanes);

    AlignedDoubles netLanes(
        static_cast<std::size_t>(NetRows) * NetCols * kPointDoubles + kDoubleLanes);
    for (int m = 0; m < NetRows; ++m)
        for (int n = 0; n < NetCols; ++n) {
            double* lanes = netLanes.data() + (m * NetCols + n) * kPointDoubles;
            const Point3& point = Net[m][n];
            const double coordinates[3] = { point.x, point.y, point.z };
            for (int d = 0; d < kPointDoubles; ++d)
                lanes[d] = coordinates[d % 3];
        }
    std::vector<double> rowBasis(NetRows);
    for (int i = 0; i < SampRows; ++i) {
        const int mFirst = basisU.First(i);
        const int mLast = basisU.Last(i);
        for (int m = mFirst; m <= mLast; ++m)
            rowBasis[m] = basisU.Value(i, m);
        SumRow(runs, blocks, mFirst, mLast, rowBasis.data(), NetCols, netLanes.data(), terms.data(),
            basisV, Samp[i]);
    }
}

} // namespace surfaces
