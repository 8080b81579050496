#include "surfaces/clamped_knots.h"
#include "surfaces/cox_de_boor.h"
#include "surfaces/plain_forms.h"
#include "surfaces/simd/double_lanes.h"
#include "surfaces/simd/sample_lanes.h"
#include "surfaces/simd/vector_clones.h"
#include "surfaces/surface_engine.h"

#include <algorithm>
#include <cmath>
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

// SumRun works on whole blocks of lanes and may read the basis values of up
// to this many samples past the end of a run (and of the row); the basis
// table has room for that.
constexpr int kSumBlocks = 4;
constexpr int kSumWidth = kSumBlocks * kDoubleLanes;
constexpr int kRunPadding = kSumWidth;

// N(c,3)(t) for c = 0 .. controls - 1 at kDoubleLanes parameters side by
// side, lane s of level[c * kDoubleLanes + s] for t[s] (level holds
// (controls + 3) * kDoubleLanes values): the recursion's levels as a table,
// each N(i,k)(t) computed once from the same two terms the recursion forms
// for it, so every value has the bits of CoxDeBoor(knots, 3, c, t[s]). Level
// k overwrites level k - 1 in place, i ascending, so N(i+1,k-1) is still
// there when read. The knot differences, and so which terms count, are the
// same for every lane.
// Built for AVX2 where the processor has it (see vector_clones.h).
SURFACES_VECTOR_CLONES void CoxDeBoorLevelsLanes(
    const double* knots, const double t[kDoubleLanes], int count, double* level)
{
    for (int i = 0; i < count; ++i)
        for (int s = 0; s < kDoubleLanes; ++s)
            level[i * kDoubleLanes + s] = CoxDeBoor(knots, 0, i, t[s]);
    DoubleLanes tt;
    LoadLanes(tt, t);
    for (int k = 1; k <= kDegree; ++k)
        for (int i = 0; i < count - k; ++i) {
            // BlendTerm of each lane.
            DoubleLanes a, b, basis, next;
            FillLanes(a, 0);
            FillLanes(b, 0);
            LoadLanes(basis, level + i * kDoubleLanes);
            LoadLanes(next, level + (i + 1) * kDoubleLanes);
            const double low = knots[i + k] - knots[i];
            const double high = knots[i + k + 1] - knots[i + 1];
            if (low != 0)
                a = basis * (tt - knots[i]) / low;
            if (high != 0)
                b = next * (knots[i + k + 1] - tt) / high;
            StoreLanes(level + i * kDoubleLanes, a + b);
        }
}

// The basis values of one direction at every sample parameter, each computed
// once: Value(s, c) = N(c,3)(t_s) for sample s and control index c, stored by
// control index so that OfControl(c) runs over the samples. First(s) .. Last(s)
// are the indices outside which every value of sample s is zero.
class BasisTable {
public:
    BasisTable(const double* knots, int samples, int controls)
        : samples_(samples)
        , controls_(controls)
        , values_(static_cast<std::size_t>(samples) * controls + kRunPadding)
        , first_(samples, controls)
        , last_(samples, controls - 1)
    {
        std::vector<double> level((controls + kDegree) * kDoubleLanes);
        for (int first = 0; first < samples; first += kDoubleLanes) {
            // Lanes past the last sample evaluate at 0 and are dropped.
            double t[kDoubleLanes] = {};
            const int lanes = std::min(kDoubleLanes, samples - first);
            for (int lane = 0; lane < lanes; ++lane)
                t[lane] = SampleParameter(first + lane, samples);
            CoxDeBoorLevelsLanes(knots, t, controls + kDegree, level.data());
            for (int lane = 0; lane < lanes; ++lane) {
                const int s = first + lane;
                for (int c = 0; c < controls; ++c) {
                    const double value = level[c * kDoubleLanes + lane];
                    values_[static_cast<std::size_t>(c) * samples + s] = value;
                    if (value != 0) {
                        first_[s] = std::min(first_[s], c);
                        last_[s] = c;
                    }
                }
            }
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
    int First(int s) const { return first_[s]; }
    int Last(int s) const { return last_[s]; }

private:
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
    constexpr int kOrder = kDegree + 1;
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
//   sum[j] <- sum[j] + KoefNv(v_j) * scaled[m][n],
// with the sums of kSumWidth samples held in registers (one coordinate per
// vector) over all the terms and stored once into row[j]. The last block may
// reach past end: those lanes sum terms of columns outside the run and are
// not stored.
// Built for AVX2 where the processor has it (see vector_clones.h).
SURFACES_VECTOR_CLONES void SumRun(const ColumnRun& run, int mFirst, int mLast, int netCols,
    const Point3* scaled, const BasisTable& basisV, Point3* row)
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
                const Point3 term = scaled[m * netCols + n];
                DoubleLanes termX, termY, termZ;
                FillLanes(termX, term.x);
                FillLanes(termY, term.y);
                FillLanes(termZ, term.z);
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
// row and per sample column, and the u-scaled net points of a row; the
// columns of a row are summed side by side. Terms outside the support of u
// or v are skipped: such a term is a zero (unless the net is near overflow),
// and adding a zero leaves the running sum as it is (the sum starts at +0
// and can never become -0, so even its sign is kept).
void SurfaceEngine::MyBSpline()
{
    CreateKnots(*this);
    BasisTable basisU(KnotU, SampRows, NetRows);
    BasisTable basisV(KnotV, SampCols, NetCols);
    DeleteKnots(*this);
    if (!ZeroBasisGivesZeroTerms(*this)) {
        basisU.WidenSupport();
        basisV.WidenSupport();
    }
    const std::vector<ColumnRun> runs = ColumnRuns(basisV, SampCols);

    // scaled[m * NetCols + n] = KoefNu(u) * Net[m][n] for the current row.
    std::vector<Point3> scaled(static_cast<std::size_t>(NetRows) * NetCols);
    for (int i = 0; i < SampRows; ++i) {
        const int mFirst = basisU.First(i);
        const int mLast = basisU.Last(i);
        for (int m = mFirst; m <= mLast; ++m)
            for (int n = 0; n < NetCols; ++n)
                scaled[m * NetCols + n] = basisU.Value(i, m) * Net[m][n];
        for (const ColumnRun& run : runs)
            SumRun(run, mFirst, mLast, NetCols, scaled.data(), basisV, Samp[i]);
    }
}

} // namespace surfaces
