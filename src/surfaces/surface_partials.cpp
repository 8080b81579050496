#include "surfaces/surface_partials.h"

#include "surfaces/clamped_knots.h"
#include "surfaces/surface_kinds.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace surfaces {

namespace {

// The largest net side the forms take (fixed-size scratch, no allocation per
// point); the viewer's net is 6 x 6.
constexpr int kMaxNetSide = 32;

// A curve in one parameter with its first two derivatives.
struct Jet {
    Point3 f;
    Point3 d;
    Point3 dd;
};

// Values, first and second derivatives of the basis functions of one
// direction at one parameter.
struct BasisJet {
    double w[kMaxNetSide];
    double d[kMaxNetSide];
    double dd[kMaxNetSide];
};

double Clamp01(double t)
{
    if (!(t > 0)) // NaN too
        return 0;
    return t < 1 ? t : 1;
}

// The piece of count equal pieces over [0, 1] that holds t, and the local
// parameter in it. A t within rounding of a joint lies on it; side picks the
// piece there.
struct Piece {
    int index;
    double t;
};

Piece Locate(double t, int count, JointSide side)
{
    double x = Clamp01(t) * count;
    const double nearest = std::round(x);
    if (std::fabs(x - nearest) <= 1e-12 * count)
        x = nearest;
    int index = static_cast<int>(std::floor(x));
    if (x == index && side == JointSide::kBefore)
        index -= 1;
    index = std::clamp(index, 0, count - 1);
    return { index, x - index };
}

std::vector<double> InteriorJoints(int pieces)
{
    std::vector<double> joints;
    for (int k = 1; k < pieces; ++k)
        joints.push_back(static_cast<double>(k) / pieces);
    return joints;
}

// Bernstein polynomials of degree n at t and their derivatives: the levels
// n - 2, n - 1 and n of the triangle B(k, i) = (1 - t) B(k-1, i) + t B(k-1, i-1).
void Bernstein(int n, double t, BasisJet& out)
{
    double level[kMaxNetSide] = { 1.0 };
    double lower1[kMaxNetSide] = {};
    double lower2[kMaxNetSide] = {};
    for (int k = 1; k <= n; ++k) {
        if (k == n - 1)
            std::copy(level, level + k, lower2);
        if (k == n)
            std::copy(level, level + k, lower1);
        for (int i = k; i >= 0; --i)
            level[i] = (i < k ? (1 - t) * level[i] : 0.0) + (i > 0 ? t * level[i - 1] : 0.0);
    }
    if (n == 1)
        lower1[0] = 1.0;
    for (int i = 0; i <= n; ++i) {
        out.w[i] = level[i];
        const double a = i > 0 ? lower1[i - 1] : 0.0;
        const double b = i < n ? lower1[i] : 0.0;
        out.d[i] = n * (a - b);
        double second = 0;
        if (n >= 2) {
            const double p = i >= 2 ? lower2[i - 2] : 0.0;
            const double q = (i >= 1 && i - 1 <= n - 2) ? lower2[i - 1] : 0.0;
            const double r = i <= n - 2 ? lower2[i] : 0.0;
            second = n * (n - 1) * (p - 2 * q + r);
        }
        out.dd[i] = second;
    }
}

// The cubic Hermite weights of the viewer's Hermit (points P0, T0, T1, P1),
// and their derivatives.
void HermiteWeights(double t, double w[4], double d[4], double dd[4])
{
    const double t2 = t * t;
    const double t3 = t2 * t;
    w[0] = 2 * t3 - 3 * t2 + 1;
    w[1] = t3 - 2 * t2 + t;
    w[2] = t3 - t2;
    w[3] = -2 * t3 + 3 * t2;
    d[0] = 6 * t2 - 6 * t;
    d[1] = 3 * t2 - 4 * t + 1;
    d[2] = 3 * t2 - 2 * t;
    d[3] = -6 * t2 + 6 * t;
    dd[0] = 12 * t - 6;
    dd[1] = 6 * t - 4;
    dd[2] = 6 * t - 2;
    dd[3] = -12 * t + 6;
}

// The tensor sum S(u, v) = sum over i < nu, j < nv of U_i(u) V_j(v) P(i, j),
// with its partials, from the basis jets of both directions; the sums run
// along v first (three curve points per i), then along u.
template <class PointAt>
SurfacePartials Tensor(int nu, const BasisJet& bu, int nv, const BasisJet& bv, PointAt point)
{
    SurfacePartials s;
    for (int i = 0; i < nu; ++i) {
        Point3 c0;
        Point3 c1;
        Point3 c2;
        for (int j = 0; j < nv; ++j) {
            const Point3& p = point(i, j);
            c0 = c0 + bv.w[j] * p;
            c1 = c1 + bv.d[j] * p;
            c2 = c2 + bv.dd[j] * p;
        }
        s.S = s.S + bu.w[i] * c0;
        s.Su = s.Su + bu.d[i] * c0;
        s.Suu = s.Suu + bu.dd[i] * c0;
        s.Sv = s.Sv + bu.w[i] * c1;
        s.Suv = s.Suv + bu.d[i] * c1;
        s.Svv = s.Svv + bu.w[i] * c2;
    }
    return s;
}

// Scales the first derivatives by a and b and the second ones accordingly:
// from a piece's local parameters to the grid's u = local / a, v = local / b.
void ScaleDerivatives(SurfacePartials& s, double a, double b)
{
    s.Su = a * s.Su;
    s.Sv = b * s.Sv;
    s.Suu = (a * a) * s.Suu;
    s.Suv = (a * b) * s.Suv;
    s.Svv = (b * b) * s.Svv;
}

bool HasNet(const SurfaceEngine& engine, int minSide)
{
    return engine.Net != nullptr && engine.NetRows >= minSide && engine.NetCols >= minSide
        && engine.NetRows <= kMaxNetSide && engine.NetCols <= kMaxNetSide;
}

// A copy of the net, row-major, so a form outlives changes of the engine.
std::vector<Point3> CopyNet(const SurfaceEngine& engine)
{
    std::vector<Point3> net;
    net.reserve(static_cast<std::size_t>(engine.NetRows) * engine.NetCols);
    for (int i = 0; i < engine.NetRows; ++i)
        for (int j = 0; j < engine.NetCols; ++j)
            net.push_back(engine.Net[i][j]);
    return net;
}

// ---------------------------------------------------------------- Bezier

// S(u, v) = sum B(i, rows-1; u) B(j, cols-1; v) Net[i][j]: one piece.
class BezierPartials : public PartialsForm {
public:
    explicit BezierPartials(const SurfaceEngine& engine)
        : rows_(engine.NetRows)
        , cols_(engine.NetCols)
        , net_(CopyNet(engine))
    {
    }

    SurfacePartials At(double u, double v, JointSide, JointSide) const override
    {
        BasisJet bu;
        BasisJet bv;
        Bernstein(rows_ - 1, Clamp01(u), bu);
        Bernstein(cols_ - 1, Clamp01(v), bv);
        return Tensor(rows_, bu, cols_, bv,
            [this](int i, int j) -> const Point3& { return net_[i * cols_ + j]; });
    }

private:
    int rows_;
    int cols_;
    std::vector<Point3> net_;
};

// ------------------------------------------------------ triangular Bezier

// T(u, v) = sum over i + j <= 5 of 5!/(i! j! k!) u^i v^j w^k Net[i][j] with
// w = 1 - u - v and k = 5 - i - j; the derivatives along u and v take the
// dependence of w into account.
class TriangularPartials : public PartialsForm {
public:
    static constexpr int kDegree = 5;

    explicit TriangularPartials(const SurfaceEngine& engine)
    {
        for (int i = 0; i <= kDegree; ++i)
            for (int j = 0; i + j <= kDegree; ++j)
                net_[i][j] = engine.Net[i][j];
    }

    SurfacePartials At(double u, double v, JointSide, JointSide) const override
    {
        u = Clamp01(u);
        v = Clamp01(v);
        const double w = 1 - u - v;
        // pu[e + 2] = u^e for e in -2..5, with zero for the negative powers
        // (they only ever come with a zero factor).
        double pu[kDegree + 3] = { 0, 0, 1 };
        double pv[kDegree + 3] = { 0, 0, 1 };
        double pw[kDegree + 3] = { 0, 0, 1 };
        for (int e = 1; e <= kDegree; ++e) {
            pu[e + 2] = pu[e + 1] * u;
            pv[e + 2] = pv[e + 1] * v;
            pw[e + 2] = pw[e + 1] * w;
        }
        auto m = [&](int a, int b, int c) { return pu[a + 2] * pv[b + 2] * pw[c + 2]; };
        static constexpr double kFactorial[] = { 1, 1, 2, 6, 24, 120 };
        SurfacePartials s;
        for (int i = 0; i <= kDegree; ++i) {
            for (int j = 0; i + j <= kDegree; ++j) {
                const int k = kDegree - i - j;
                const double c
                    = kFactorial[kDegree] / (kFactorial[i] * kFactorial[j] * kFactorial[k]);
                const double f = m(i, j, k);
                const double fu = i * m(i - 1, j, k) - k * m(i, j, k - 1);
                const double fv = j * m(i, j - 1, k) - k * m(i, j, k - 1);
                const double fuu = i * (i - 1) * m(i - 2, j, k) - 2 * i * k * m(i - 1, j, k - 1)
                    + k * (k - 1) * m(i, j, k - 2);
                const double fvv = j * (j - 1) * m(i, j - 2, k) - 2 * j * k * m(i, j - 1, k - 1)
                    + k * (k - 1) * m(i, j, k - 2);
                const double fuv = i * j * m(i - 1, j - 1, k) - i * k * m(i - 1, j, k - 1)
                    - j * k * m(i, j - 1, k - 1) + k * (k - 1) * m(i, j, k - 2);
                const Point3& p = net_[i][j];
                s.S = s.S + (c * f) * p;
                s.Su = s.Su + (c * fu) * p;
                s.Sv = s.Sv + (c * fv) * p;
                s.Suu = s.Suu + (c * fuu) * p;
                s.Suv = s.Suv + (c * fuv) * p;
                s.Svv = s.Svv + (c * fvv) * p;
            }
        }
        return s;
    }

private:
    Point3 net_[kDegree + 1][kDegree + 1];
};

// ------------------------------------------- span-wise: Cardinal, Beta-spline

// A span-wise scheme: span (p, q), p in 0..rows-2, covers u in [p, p+1] /
// (rows-1) and blends the 4 x 4 block of net rows p-1..p+2 and columns
// q-1..q+2, clamped into the net (the evaluators' FantomV). The basis of
// one direction is a cubic in the local parameter, given by its weights.
class SpanPartials : public PartialsForm {
public:
    explicit SpanPartials(const SurfaceEngine& engine)
        : rows_(engine.NetRows)
        , cols_(engine.NetCols)
        , net_(CopyNet(engine))
    {
        JointsU = InteriorJoints(rows_ - 1);
        JointsV = InteriorJoints(cols_ - 1);
    }

    SurfacePartials At(double u, double v, JointSide sideU, JointSide sideV) const override
    {
        const Piece pu = Locate(u, rows_ - 1, sideU);
        const Piece pv = Locate(v, cols_ - 1, sideV);
        BasisJet bu;
        BasisJet bv;
        Weights(pu.t, bu);
        Weights(pv.t, bv);
        SurfacePartials s = Tensor(4, bu, 4, bv, [&](int k, int l) -> const Point3& {
            const int i = std::clamp(pu.index - 1 + k, 0, rows_ - 1);
            const int j = std::clamp(pv.index - 1 + l, 0, cols_ - 1);
            return net_[i * cols_ + j];
        });
        ScaleDerivatives(s, rows_ - 1, cols_ - 1);
        return s;
    }

protected:
    // The four weights of a span at local parameter t, with derivatives.
    virtual void Weights(double t, BasisJet& out) const = 0;

private:
    int rows_;
    int cols_;
    std::vector<Point3> net_;
};

// Weights of tension a (Kardinal):
//   w0 = -a t^3 + 2a t^2 - a t        w1 = (2 - a) t^3 + (a - 3) t^2 + 1
//   w2 = (3 - 2a) t^2 + (a - 2) t^3 + a t    w3 = a t^3 - a t^2
class CardinalPartials : public SpanPartials {
public:
    explicit CardinalPartials(const SurfaceEngine& engine)
        : SpanPartials(engine)
        , a_(engine.TensionA)
    {
    }

protected:
    void Weights(double t, BasisJet& out) const override
    {
        const double a = a_;
        const double t2 = t * t;
        const double t3 = t2 * t;
        out.w[0] = -a * t3 + 2 * a * t2 - a * t;
        out.w[1] = (2 - a) * t3 + (a - 3) * t2 + 1;
        out.w[2] = (3 - 2 * a) * t2 + (a - 2) * t3 + a * t;
        out.w[3] = a * t3 - a * t2;
        out.d[0] = -3 * a * t2 + 4 * a * t - a;
        out.d[1] = 3 * (2 - a) * t2 + 2 * (a - 3) * t;
        out.d[2] = 2 * (3 - 2 * a) * t + 3 * (a - 2) * t2 + a;
        out.d[3] = 3 * a * t2 - 2 * a * t;
        out.dd[0] = -6 * a * t + 4 * a;
        out.dd[1] = 6 * (2 - a) * t + 2 * (a - 3);
        out.dd[2] = 2 * (3 - 2 * a) + 6 * (a - 2) * t;
        out.dd[3] = 6 * a * t - 2 * a;
    }

private:
    double a_;
};

// Weights of the Beta-spline with bias beta1 and tension beta2: column c of
// the evaluator's basis matrix M (rows: t^3, t^2, t, 1) divided by delta;
// all zero when delta^2 is zero, as the evaluator's samples are then.
class BetaPartials : public SpanPartials {
public:
    explicit BetaPartials(const SurfaceEngine& engine)
        : SpanPartials(engine)
    {
        const double b1 = engine.Beta1;
        const double b2 = engine.Beta2;
        const double sq = b1 * b1;
        const double cube = sq * b1;
        const double delta = (((2 * cube + 4 * sq) + 4 * b1) + b2) + 2;
        const double m[4][4] = {
            { -2 * cube, (((cube + sq) + b1) + b2) * 2, (((sq + b1) + b2) + 1) * (-2), 2 },
            { 6 * cube, ((2 * cube + 2 * sq) + b2) * (-3), (2 * sq + b2) * 3, 0 },
            { -6 * cube, (6 * b1) * (sq - 1), 6 * b1, 0 },
            { 2 * cube, (4 * sq + 4 * b1) + b2, 2, 0 },
        };
        const bool degenerate = delta * delta == 0;
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                m_[r][c] = degenerate ? 0.0 : m[r][c] / delta;
    }

protected:
    void Weights(double t, BasisJet& out) const override
    {
        for (int c = 0; c < 4; ++c) {
            out.w[c] = ((m_[0][c] * t + m_[1][c]) * t + m_[2][c]) * t + m_[3][c];
            out.d[c] = (3 * m_[0][c] * t + 2 * m_[1][c]) * t + m_[2][c];
            out.dd[c] = 6 * m_[0][c] * t + 2 * m_[1][c];
        }
    }

private:
    double m_[4][4];
};

// ---------------------------------------------------------------- B-spline

// The cubic B-spline over the clamped uniform knots of the evaluator: n - 3
// polynomial pieces per direction for n control points, joined at the
// interior knots 1/(n-3), 2/(n-3), ... The evaluator's samples on the last
// row and column are taken at 0.9999999999; the form takes the end itself.
class BSplinePartials : public PartialsForm {
public:
    static constexpr int kDegree = 3;

    explicit BSplinePartials(const SurfaceEngine& engine)
        : rows_(engine.NetRows)
        , cols_(engine.NetCols)
        , net_(CopyNet(engine))
        , knotsU_(rows_ + 6)
        , knotsV_(cols_ + 6)
    {
        FillClampedKnots(knotsU_.data(), rows_);
        FillClampedKnots(knotsV_.data(), cols_);
        JointsU = InteriorJoints(rows_ - 3);
        JointsV = InteriorJoints(cols_ - 3);
    }

    SurfacePartials At(double u, double v, JointSide sideU, JointSide sideV) const override
    {
        u = Clamp01(u);
        v = Clamp01(v);
        const int spanU = kDegree + Locate(u, rows_ - 3, sideU).index;
        const int spanV = kDegree + Locate(v, cols_ - 3, sideV).index;
        BasisJet bu;
        BasisJet bv;
        BasisDerivatives(knotsU_.data(), spanU, u, bu);
        BasisDerivatives(knotsV_.data(), spanV, v, bv);
        const int firstU = spanU - kDegree;
        const int firstV = spanV - kDegree;
        return Tensor(4, bu, 4, bv,
            [&](int k, int l) -> const Point3& { return net_[(firstU + k) * cols_ + firstV + l]; });
    }

private:
    // The four cubic basis functions that are non-zero on the knot span
    // [K[span], K[span+1]) at t (which may be its right end), N(span-3+r),
    // with their first and second derivatives (the triangular scheme of
    // the basis and its derivatives by differences of lower degrees).
    static void BasisDerivatives(const double* K, int span, double t, BasisJet& out)
    {
        double ndu[kDegree + 1][kDegree + 1];
        double left[kDegree + 1];
        double right[kDegree + 1];
        ndu[0][0] = 1.0;
        for (int j = 1; j <= kDegree; ++j) {
            left[j] = t - K[span + 1 - j];
            right[j] = K[span + j] - t;
            double saved = 0.0;
            for (int r = 0; r < j; ++r) {
                ndu[j][r] = right[r + 1] + left[j - r];
                const double temp = ndu[r][j - 1] / ndu[j][r];
                ndu[r][j] = saved + right[r + 1] * temp;
                saved = left[j - r] * temp;
            }
            ndu[j][j] = saved;
        }
        double ders[3][kDegree + 1];
        for (int j = 0; j <= kDegree; ++j)
            ders[0][j] = ndu[j][kDegree];
        double a[2][kDegree + 1];
        for (int r = 0; r <= kDegree; ++r) {
            int s1 = 0;
            int s2 = 1;
            a[0][0] = 1.0;
            for (int k = 1; k <= 2; ++k) {
                double d = 0.0;
                const int rk = r - k;
                const int pk = kDegree - k;
                if (r >= k) {
                    a[s2][0] = a[s1][0] / ndu[pk + 1][rk];
                    d = a[s2][0] * ndu[rk][pk];
                }
                const int j1 = rk >= -1 ? 1 : -rk;
                const int j2 = (r - 1 <= pk) ? k - 1 : kDegree - r;
                for (int j = j1; j <= j2; ++j) {
                    a[s2][j] = (a[s1][j] - a[s1][j - 1]) / ndu[pk + 1][rk + j];
                    d += a[s2][j] * ndu[rk + j][pk];
                }
                if (r <= pk) {
                    a[s2][k] = -a[s1][k - 1] / ndu[pk + 1][r];
                    d += a[s2][k] * ndu[r][pk];
                }
                ders[k][r] = d;
                std::swap(s1, s2);
            }
        }
        for (int j = 0; j <= kDegree; ++j) {
            out.w[j] = ders[0][j];
            out.d[j] = kDegree * ders[1][j];
            out.dd[j] = kDegree * (kDegree - 1) * ders[2][j];
        }
    }

    int rows_;
    int cols_;
    std::vector<Point3> net_;
    std::vector<double> knotsU_;
    std::vector<double> knotsV_;
};

// ------------------------------------------------------------------- Coons

// The Coons evaluator blends its stage-1 border curves (Bezier curves of the
// net's border rows and columns), tangent strips made from differences of
// neighbouring border samples (so they depend on the grid size), and a
// corner term; stage 3 then rewrites the grid in place, so that row 0 and
// column 0 feed every later sample. The samples with 1 <= row and
// 1 <= col <= SampCols - 2 are exactly the polynomial
//
//   F(u, v) = H(R(v), W0(v), WL(v), Bot(v); u)
//           + H(C(u), Wc0(u), WcM(u), Right(u); v) - Cc(u, v)
//
// with H the Hermite segment (P0, T0, T1, P1), Bot and Right the last net
// row's and column's Bezier curves, W0, WL, Wc0, WcM the tangent strips,
// Cc the corner term, and R and C the rewritten first row and column:
//
//   R(v) = Top(v) + H(Net[0][0], Wc0(0), WcM(0), Top(1); v) - Cc(0, v)
//   C(u) = H(Net[0][0], Wc0(0), Wc0(1), Bot(0); u) + Left(u) - Cc(u, 0).
//
// The form gives F everywhere: its first row, first and last column differ
// from the samples there (the evaluator builds them from other terms), but
// they are the border of the same blend and shade alike.
class CoonsPartials : public PartialsForm {
public:
    explicit CoonsPartials(const SurfaceEngine& engine)
        : rows_(engine.NetRows)
        , cols_(engine.NetCols)
        , net_(CopyNet(engine))
    {
        const int nL = rows_ - 1;
        const int nM = cols_ - 1;
        const int L = std::max(engine.SampRows - 1, 1);
        const int M = std::max(engine.SampCols - 1, 1);
        auto left = [&](double u) { return Column(0, u).f; };
        auto right = [&](double u) { return Column(nM, u).f; };
        auto top = [&](double v) { return Row(0, v).f; };
        auto bottom = [&](double v) { return Row(nL, v).f; };
        // Stage 1 samples; corners as the later passes leave them (rows).
        const Point3 s00 = top(0);
        const Point3 s0M = top(1);
        const Point3 sL0 = bottom(0);
        const Point3 sLM = bottom(1);
        const double first = 1.0 / L;
        const double last = static_cast<double>(L - 1) / L;
        const double firstV = 1.0 / M;
        const double lastV = static_cast<double>(M - 1) / M;
        strip0_ = { left(first) - s00, right(first) - s0M };
        stripL_ = { left(last) - sL0, right(last) - sLM };
        stripC0_ = { top(firstV) - s00, bottom(firstV) - sL0 };
        stripCM_ = { top(lastV) - s0M, bottom(lastV) - sLM };
        const Point3* n = net_.data();
        auto at = [&](int i, int j) { return n[i * cols_ + j]; };
        corner_[0] = { at(0, 0), at(1, 0) - at(0, 0), at(nL - 1, 0) - at(nL, 0), at(nL, 0) };
        corner_[1] = { at(0, 1) - at(0, 0), Point3(), Point3(), at(nL, 1) - at(nL, 0) };
        corner_[2] = { at(0, nM - 1) - at(0, nM), Point3(), Point3(), at(nL, nM - 1) - at(nL, nM) };
        corner_[3] = { at(0, nM), at(1, nM) - at(0, nM), at(nL - 1, nM) - at(nL, nM), at(nL, nM) };
        net00_ = at(0, 0);
        wc00_ = stripC0_[0];
        wc01_ = stripC0_[1];
        wcM0_ = stripCM_[0];
        top1_ = s0M;
        bottom0_ = sL0;
    }

    SurfacePartials At(double u, double v, JointSide, JointSide) const override
    {
        u = Clamp01(u);
        v = Clamp01(v);
        double hu[4], du[4], ddu[4];
        double hv[4], dv[4], ddv[4];
        HermiteWeights(u, hu, du, ddu);
        HermiteWeights(v, hv, dv, ddv);

        // The corner term's four u curves and Cc(0, v), Cc(u, 0).
        Jet g[4];
        for (int k = 0; k < 4; ++k)
            g[k] = Blend(corner_[k].data(), hu, du, ddu);
        double h0[4], d0[4], dd0[4];
        HermiteWeights(0, h0, d0, dd0);
        Jet g0[4];
        for (int k = 0; k < 4; ++k)
            g0[k] = Blend(corner_[k].data(), h0, d0, dd0);
        const Point3 c0[4] = { g0[0].f, g0[1].f, g0[2].f, g0[3].f };
        const Jet ccAtU0 = Blend(c0, hv, dv, ddv); // Cc(0, v) as a curve in v

        // First term: Hermite along u of curves in v.
        const Point3 r0[4] = { net00_, wc00_, wcM0_, top1_ };
        const Jet rewrittenRow = Sum(Sum(Row(0, v), Blend(r0, hv, dv, ddv)), ccAtU0, -1);
        const Point3 p0[2] = { strip0_[0], strip0_[1] };
        const Point3 pL[2] = { stripL_[0], stripL_[1] };
        const Jet along[4]
            = { rewrittenRow, Strip(p0, hv, dv, ddv), Strip(pL, hv, dv, ddv), Row(rows_ - 1, v) };
        SurfacePartials s = AcrossU(along, hu, du, ddu);

        // Second term: Hermite along v of curves in u.
        const Point3 c1[4] = { net00_, wc00_, wc01_, bottom0_ };
        const Jet ccAtV0 = g[0]; // Cc(u, 0) = G0(u)
        const Jet rewrittenColumn = Sum(Sum(Blend(c1, hu, du, ddu), Column(0, u)), ccAtV0, -1);
        const Point3 q0[2] = { stripC0_[0], stripC0_[1] };
        const Point3 qM[2] = { stripCM_[0], stripCM_[1] };
        const Jet across[4] = { rewrittenColumn, Strip(q0, hu, du, ddu), Strip(qM, hu, du, ddu),
            Column(cols_ - 1, u) };
        Add(s, AcrossV(across, hv, dv, ddv), 1);

        // Corner term, subtracted.
        Add(s, AcrossV(g, hv, dv, ddv), -1);
        return s;
    }

private:
    // The Bezier curve of net row i along v, and of net column j along u.
    Jet Row(int i, double v) const
    {
        BasisJet b;
        Bernstein(cols_ - 1, v, b);
        Jet c;
        for (int j = 0; j < cols_; ++j) {
            const Point3& p = net_[i * cols_ + j];
            c.f = c.f + b.w[j] * p;
            c.d = c.d + b.d[j] * p;
            c.dd = c.dd + b.dd[j] * p;
        }
        return c;
    }
    Jet Column(int j, double u) const
    {
        BasisJet b;
        Bernstein(rows_ - 1, u, b);
        Jet c;
        for (int i = 0; i < rows_; ++i) {
            const Point3& p = net_[i * cols_ + j];
            c.f = c.f + b.w[i] * p;
            c.d = c.d + b.d[i] * p;
            c.dd = c.dd + b.dd[i] * p;
        }
        return c;
    }
    // The Hermite segment of four fixed points, as a curve.
    static Jet Blend(const Point3 p[4], const double* w, const double* d, const double* dd)
    {
        Jet c;
        for (int k = 0; k < 4; ++k) {
            c.f = c.f + w[k] * p[k];
            c.d = c.d + d[k] * p[k];
            c.dd = c.dd + dd[k] * p[k];
        }
        return c;
    }
    // H(Ea, 0, 0, Eb; t): a tangent strip.
    static Jet Strip(const Point3 e[2], const double* w, const double* d, const double* dd)
    {
        const Point3 p[4] = { e[0], Point3(), Point3(), e[1] };
        return Blend(p, w, d, dd);
    }
    static Jet Sum(const Jet& a, const Jet& b, double sign = 1)
    {
        return { a.f + sign * b.f, a.d + sign * b.d, a.dd + sign * b.dd };
    }
    // H(A0(v), A1(v), A2(v), A3(v); u) and its partials.
    static SurfacePartials AcrossU(
        const Jet a[4], const double* w, const double* d, const double* dd)
    {
        SurfacePartials s;
        for (int k = 0; k < 4; ++k) {
            s.S = s.S + w[k] * a[k].f;
            s.Su = s.Su + d[k] * a[k].f;
            s.Suu = s.Suu + dd[k] * a[k].f;
            s.Sv = s.Sv + w[k] * a[k].d;
            s.Suv = s.Suv + d[k] * a[k].d;
            s.Svv = s.Svv + w[k] * a[k].dd;
        }
        return s;
    }
    // H(B0(u), B1(u), B2(u), B3(u); v) and its partials.
    static SurfacePartials AcrossV(
        const Jet b[4], const double* w, const double* d, const double* dd)
    {
        SurfacePartials s;
        for (int k = 0; k < 4; ++k) {
            s.S = s.S + w[k] * b[k].f;
            s.Sv = s.Sv + d[k] * b[k].f;
            s.Svv = s.Svv + dd[k] * b[k].f;
            s.Su = s.Su + w[k] * b[k].d;
            s.Suv = s.Suv + d[k] * b[k].d;
            s.Suu = s.Suu + w[k] * b[k].dd;
        }
        return s;
    }
    static void Add(SurfacePartials& s, const SurfacePartials& t, double sign)
    {
        s.S = s.S + sign * t.S;
        s.Su = s.Su + sign * t.Su;
        s.Sv = s.Sv + sign * t.Sv;
        s.Suu = s.Suu + sign * t.Suu;
        s.Suv = s.Suv + sign * t.Suv;
        s.Svv = s.Svv + sign * t.Svv;
    }

    int rows_;
    int cols_;
    std::vector<Point3> net_;
    std::array<Point3, 2> strip0_; // W0: row 0 of the tangent grid (along v)
    std::array<Point3, 2> stripL_; // WL: last row
    std::array<Point3, 2> stripC0_; // Wc0: column 0 (along u)
    std::array<Point3, 2> stripCM_; // WcM: last column
    std::array<std::array<Point3, 4>, 4> corner_; // G0..G3 as Hermite inputs
    Point3 net00_;
    Point3 wc00_;
    Point3 wc01_;
    Point3 wcM0_;
    Point3 top1_;
    Point3 bottom0_;
};

} // namespace

std::unique_ptr<PartialsForm> MakeBezierPartials(const SurfaceEngine& engine)
{
    return HasNet(engine, 2) ? std::make_unique<BezierPartials>(engine) : nullptr;
}

std::unique_ptr<PartialsForm> MakeTriangularPartials(const SurfaceEngine& engine)
{
    return HasNet(engine, TriangularPartials::kDegree + 1)
        ? std::make_unique<TriangularPartials>(engine)
        : nullptr;
}

std::unique_ptr<PartialsForm> MakeCardinalPartials(const SurfaceEngine& engine)
{
    return HasNet(engine, 2) ? std::make_unique<CardinalPartials>(engine) : nullptr;
}

std::unique_ptr<PartialsForm> MakeBetaPartials(const SurfaceEngine& engine)
{
    return HasNet(engine, 2) ? std::make_unique<BetaPartials>(engine) : nullptr;
}

std::unique_ptr<PartialsForm> MakeBSplinePartials(const SurfaceEngine& engine)
{
    return HasNet(engine, BSplinePartials::kDegree + 1) ? std::make_unique<BSplinePartials>(engine)
                                                        : nullptr;
}

std::unique_ptr<PartialsForm> MakeCoonsPartials(const SurfaceEngine& engine)
{
    return HasNet(engine, 2) ? std::make_unique<CoonsPartials>(engine) : nullptr;
}

namespace {

constexpr bool PartialsInKindOrder()
{
    if (kPartialsForms.size() != kSurfaceKinds.size())
        return false;
    for (std::size_t k = 0; k < kPartialsForms.size(); ++k)
        if (kPartialsForms[k].kind != kSurfaceKinds[k].kind)
            return false;
    return true;
}
static_assert(PartialsInKindOrder());

} // namespace

std::unique_ptr<PartialsForm> MakePartialsForm(const SurfaceEngine& engine, SurfaceKind kind)
{
    if (kind < 0 || kind >= static_cast<int>(kPartialsForms.size()))
        return nullptr;
    return kPartialsForms[kind].make(engine);
}

} // namespace surfaces
