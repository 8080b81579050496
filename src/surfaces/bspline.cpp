#include "surfaces/clamped_knots.h"
#include "surfaces/surface_engine.h"

// The tensor-product cubic B-spline of the whole net over clamped uniform knots.
// Each sample is the full sum over the net: no span-wise evaluation.
//
//   Samp[i][j] = sum over m, n of N(m,3)(u) N(n,3)(v) Net[m][n],
//   u = i/(SampRows-1) with KnotU, KoefNu;  v = j/(SampCols-1) with KnotV, KoefNv.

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

} // namespace

double SurfaceEngine::KoefNu(int k, int i, double t) const
{
    return CoxDeBoor(KnotU, k, i, t);
}

double SurfaceEngine::KoefNv(int k, int i, double t) const
{
    return CoxDeBoor(KnotV, k, i, t);
}

void SurfaceEngine::MyBSpline()
{
    KnotU = new double[NetRows + 6];
    KnotV = new double[NetCols + 6];
    FillClampedKnots(KnotU, NetRows);
    FillClampedKnots(KnotV, NetCols);
    for (int i = 0; i < SampRows; ++i) {
        for (int j = 0; j < SampCols; ++j) {
            const double u = SampleParameter(i, SampRows);
            const double v = SampleParameter(j, SampCols);
            Point3& sample = Samp[i][j];
            sample = Point3();
            for (int m = 0; m < NetRows; ++m)
                for (int n = 0; n < NetCols; ++n)
                    sample = sample + KoefNv(kDegree, n, v) * (KoefNu(kDegree, m, u) * Net[m][n]);
        }
    }
    delete[] KnotU;
    delete[] KnotV;
    KnotU = nullptr;
    KnotV = nullptr;
}
