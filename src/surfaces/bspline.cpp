#include "surfaces/clamped_knots.h"
#include "surfaces/plain_forms.h"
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
// Parameters of exactly 1 are evaluated here instead: the basis is zero at 1,
// since every span is open at its right end.
constexpr double kLastParameter = 0.9999999999;

// One term of the recursion, (basis * numerator) / denominator: multiplied
// first and divided second; a zero knot difference contributes nothing.
double BlendTerm(double basis, double numerator, double denominator)
{
    if (denominator == 0)
        return 0;
    return basis * numerator / denominator;
}

// Cox-de Boor recursion N(i,k)(t) over the knots K, plain (no table). Degree 0
// is 1 on [K[i], K[i+1]) and 0 elsewhere.
double CoxDeBoor(const double* knots, int k, int i, double t)
{
    if (k == 0) {
        if (knots[i] > t)
            return 0;
        if (t >= knots[i + 1])
            return 0;
        return 1;
    }
    const double a
        = BlendTerm(CoxDeBoor(knots, k - 1, i, t), t - knots[i], knots[i + k] - knots[i]);
    const double b = BlendTerm(
        CoxDeBoor(knots, k - 1, i + 1, t), knots[i + k + 1] - t, knots[i + k + 1] - knots[i + 1]);
    return a + b;
}

double SampleParameter(int index, int count)
{
    const double t = static_cast<double>(index) / (count - 1);
    return t == 1 ? kLastParameter : t;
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

// N(c,3)(t) for c = 0 .. controls - 1 at once, left in level[0 .. controls - 1]
// (level holds controls + 3 values): the recursion's levels as a table, each
// N(i,k)(t) computed once from the same two terms the recursion forms for it,
// so every value has the bits of CoxDeBoor(knots, 3, c, t). Level k overwrites
// level k - 1 in place, i ascending, so N(i+1,k-1) is still there when read.
void CoxDeBoorLevels(const double* knots, double t, std::vector<double>& level)
{
    const int count = static_cast<int>(level.size());
    for (int i = 0; i < count; ++i)
        level[i] = CoxDeBoor(knots, 0, i, t);
    for (int k = 1; k <= kDegree; ++k)
        for (int i = 0; i < count - k; ++i) {
            const double a = BlendTerm(level[i], t - knots[i], knots[i + k] - knots[i]);
            const double b
                = BlendTerm(level[i + 1], knots[i + k + 1] - t, knots[i + k + 1] - knots[i + 1]);
            level[i] = a + b;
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
        , values_(static_cast<std::size_t>(samples) * controls)
        , first_(samples, controls)
        , last_(samples, controls - 1)
    {
        std::vector<double> level(controls + kDegree);
        for (int s = 0; s < samples; ++s) {
            CoxDeBoorLevels(knots, SampleParameter(s, samples), level);
            for (int c = 0; c < controls; ++c) {
                const double value = level[c];
                values_[static_cast<std::size_t>(c) * samples + s] = value;
                if (value != 0) {
                    first_[s] = std::min(first_[s], c);
                    last_[s] = c;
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

// The running sums of the samples [begin, end) of one row, one coordinate per
// array, each lane adding its terms m outer, n inner, as the plain sum does:
//   sum[j] <- sum[j] + KoefNv(v_j) * scaled[m][n].
// Built for AVX2 where the processor has it (see vector_clones.h).
SURFACES_VECTOR_CLONES void SumRun(const ColumnRun& run, int mFirst, int mLast, int netCols,
    const Point3* scaled, const BasisTable& basisV, SampleLanes& sums)
{
    double* sumX = sums[0];
    double* sumY = sums[1];
    double* sumZ = sums[2];
    for (int j = run.begin; j < run.end; ++j)
        sumX[j] = sumY[j] = sumZ[j] = 0;
    for (int m = mFirst; m <= mLast; ++m)
        for (int n = run.nFirst; n <= run.nLast; ++n) {
            const Point3 term = scaled[m * netCols + n];
            const double* nv = basisV.OfControl(n);
            for (int j = run.begin; j < run.end; ++j) {
                sumX[j] = sumX[j] + nv[j] * term.x;
                sumY[j] = sumY[j] + nv[j] * term.y;
                sumZ[j] = sumZ[j] + nv[j] * term.z;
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
    SampleLanes sums(SampCols);
    for (int i = 0; i < SampRows; ++i) {
        const int mFirst = basisU.First(i);
        const int mLast = basisU.Last(i);
        for (int m = mFirst; m <= mLast; ++m)
            for (int n = 0; n < NetCols; ++n)
                scaled[m * NetCols + n] = basisU.Value(i, m) * Net[m][n];
        for (const ColumnRun& run : runs)
            SumRun(run, mFirst, mLast, NetCols, scaled.data(), basisV, sums);
        sums.StoreTo(Samp[i], SampCols);
    }
}

} // namespace surfaces
