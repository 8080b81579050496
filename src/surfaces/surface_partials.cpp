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
// Basis functions of one direction: a net side, plus four for the Coons blend.
constexpr int kMaxBasis = kMaxNetSide + 4;

// Values, first and second derivatives of the basis functions of one
// direction at one parameter.
struct BasisJet {
    double w[kMaxBasis];
    double d[kMaxBasis];
    double dd[kMaxBasis];
    // The functions first .. last - 1 hold every non-zero value (set by
    // the grid form for the bases that are zero outside a few functions).
    int first = 0;
    int last = 0;
};

// Narrows first .. last to the functions that are not zero with both
// derivatives.
void TrimZeros(BasisJet& b, int count)
{
    auto zero = [&](int k) { return b.w[k] == 0 && b.d[k] == 0 && b.dd[k] == 0; };
    b.first = 0;
    b.last = count;
    while (b.first < b.last && zero(b.first))
        ++b.first;
    while (b.last > b.first && zero(b.last - 1))
        --b.last;
}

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

bool HasNet(const SurfaceEngine& engine, int minSide)
{
    return engine.Net != nullptr && engine.NetRows >= minSide && engine.NetCols >= minSide
        && engine.NetRows <= kMaxNetSide && engine.NetCols <= kMaxNetSide;
}

// A surface S(u, v) = sum over a < nu, b < nv of U_a(u) V_b(v) C[a][b]: a
// coefficient matrix of points between two sets of basis functions. Every
// scheme is one: the tensor-product ones over their own bases, the triangle
// over powers of u and v, the Coons blend over Bernstein and Hermite bases.
class TensorForm : public PartialsForm {
public:
    SurfacePartials At(double u, double v, JointSide sideU, JointSide sideV) const override
    {
        BasisJet bu;
        BasisJet bv;
        BasisU(Clamp01(u), sideU, bu);
        BasisV(Clamp01(v), sideV, bv);
        return Tensor(
            nu_, bu, nv_, bv, [this](int a, int b) -> const Point3& { return coef_[a * nv_ + b]; });
    }

    // Per row the three curves sum_a U_a(u) C[a][b] (and the derivatives of
    // U), per column the basis of v once; each sample then sums nv terms.
    std::vector<SurfacePartials> Grid(const SampleLayout& layout) const override
    {
        std::vector<SurfacePartials> out(static_cast<std::size_t>(layout.rows) * layout.cols);
        std::vector<BasisJet> columns(static_cast<std::size_t>(layout.cols));
        for (int j = 0; j < layout.cols; ++j) {
            BasisV(GridParameter(j, layout.cols), JointSide::kAfter, columns[j]);
            TrimZeros(columns[j], nv_);
        }
        Point3 c0[kMaxBasis];
        Point3 c1[kMaxBasis];
        Point3 c2[kMaxBasis];
        for (int i = 0; i < layout.rows; ++i) {
            BasisJet bu;
            BasisU(GridParameter(i, layout.rows), JointSide::kAfter, bu);
            TrimZeros(bu, nu_);
            for (int b = 0; b < nv_; ++b) {
                Point3 r0;
                Point3 r1;
                Point3 r2;
                for (int a = bu.first; a < bu.last; ++a) {
                    const Point3& p = coef_[a * nv_ + b];
                    r0 = r0 + bu.w[a] * p;
                    r1 = r1 + bu.d[a] * p;
                    r2 = r2 + bu.dd[a] * p;
                }
                c0[b] = r0;
                c1[b] = r1;
                c2[b] = r2;
            }
            const int length = layout.RowLength(i);
            for (int j = 0; j < length; ++j) {
                const BasisJet& bv = columns[j];
                SurfacePartials& s = out[static_cast<std::size_t>(i) * layout.cols + j];
                for (int b = bv.first; b < bv.last; ++b) {
                    s.S = s.S + bv.w[b] * c0[b];
                    s.Su = s.Su + bv.w[b] * c1[b];
                    s.Suu = s.Suu + bv.w[b] * c2[b];
                    s.Sv = s.Sv + bv.d[b] * c0[b];
                    s.Suv = s.Suv + bv.d[b] * c1[b];
                    s.Svv = s.Svv + bv.dd[b] * c0[b];
                }
            }
        }
        return out;
    }

protected:
    TensorForm(int nu, int nv)
        : nu_(nu)
        , nv_(nv)
        , coef_(static_cast<std::size_t>(nu) * nv)
    {
    }

    Point3& Coef(int a, int b) { return coef_[a * nv_ + b]; }

    virtual void BasisU(double u, JointSide side, BasisJet& out) const = 0;
    virtual void BasisV(double v, JointSide side, BasisJet& out) const = 0;

private:
    int nu_;
    int nv_;
    std::vector<Point3> coef_;
};

// A tensor form over the net itself: C[i][j] = Net[i][j].
class NetTensorForm : public TensorForm {
protected:
    explicit NetTensorForm(const SurfaceEngine& engine)
        : TensorForm(engine.NetRows, engine.NetCols)
        , rows_(engine.NetRows)
        , cols_(engine.NetCols)
    {
        for (int i = 0; i < rows_; ++i)
            for (int j = 0; j < cols_; ++j)
                Coef(i, j) = engine.Net[i][j];
    }

    int rows_;
    int cols_;
};

// ---------------------------------------------------------------- Bezier

// S(u, v) = sum B(i, rows-1; u) B(j, cols-1; v) Net[i][j]: one piece.
class BezierPartials : public NetTensorForm {
public:
    explicit BezierPartials(const SurfaceEngine& engine)
        : NetTensorForm(engine)
    {
    }

protected:
    void BasisU(double u, JointSide, BasisJet& out) const override { Bernstein(rows_ - 1, u, out); }
    void BasisV(double v, JointSide, BasisJet& out) const override { Bernstein(cols_ - 1, v, out); }
};

// ------------------------------------------------------ triangular Bezier

// T(u, v) = sum over i + j <= 5 of 5!/(i! j! k!) u^i v^j w^k Net[i][j] with
// w = 1 - u - v and k = 5 - i - j, rewritten once in powers of u and v:
// expanding w^k = sum k!/(p! q! r!) (-u)^p (-v)^q gives the coefficient of
// u^(i+p) v^(j+q), so the derivatives along u and v include the dependence
// of w.
class TriangularPartials : public TensorForm {
public:
    static constexpr int kDegree = 5;

    explicit TriangularPartials(const SurfaceEngine& engine)
        : TensorForm(kDegree + 1, kDegree + 1)
    {
        static constexpr double kFactorial[] = { 1, 1, 2, 6, 24, 120 };
        for (int i = 0; i <= kDegree; ++i) {
            for (int j = 0; i + j <= kDegree; ++j) {
                const int k = kDegree - i - j;
                const double c
                    = kFactorial[kDegree] / (kFactorial[i] * kFactorial[j] * kFactorial[k]);
                for (int p = 0; p <= k; ++p) {
                    for (int q = 0; p + q <= k; ++q) {
                        const int r = k - p - q;
                        const double sign = (p + q) % 2 ? -1.0 : 1.0;
                        const double e = sign * kFactorial[k]
                            / (kFactorial[p] * kFactorial[q] * kFactorial[r]);
                        Coef(i + p, j + q) = Coef(i + p, j + q) + (c * e) * engine.Net[i][j];
                    }
                }
            }
        }
    }

protected:
    void BasisU(double u, JointSide, BasisJet& out) const override { Powers(u, out); }
    void BasisV(double v, JointSide, BasisJet& out) const override { Powers(v, out); }

private:
    // t^a, a t^(a-1), a (a-1) t^(a-2) for a = 0 .. kDegree.
    static void Powers(double t, BasisJet& out)
    {
        double power[kDegree + 1] = { 1 };
        for (int a = 1; a <= kDegree; ++a)
            power[a] = power[a - 1] * t;
        for (int a = 0; a <= kDegree; ++a) {
            out.w[a] = power[a];
            out.d[a] = a >= 1 ? a * power[a - 1] : 0.0;
            out.dd[a] = a >= 2 ? a * (a - 1) * power[a - 2] : 0.0;
        }
    }
};

// ------------------------------------------- span-wise: Cardinal, Beta-spline

// A span-wise scheme: span p of rows - 1 covers u in [p, p+1] / (rows-1)
// and blends the net rows p-1 .. p+2, clamped into the net (the evaluators'
// FantomV), with four cubic weights of the local parameter; the same along
// v. As a tensor form over the net, the basis of one direction puts the four
// weights on their clamped net rows (adding where two clamp to one) and is
// zero elsewhere; its derivatives are per grid parameter, the local ones
// times the number of spans.
class SpanPartials : public NetTensorForm {
public:
    explicit SpanPartials(const SurfaceEngine& engine)
        : NetTensorForm(engine)
    {
        JointsU = InteriorJoints(rows_ - 1);
        JointsV = InteriorJoints(cols_ - 1);
    }

protected:
    // The four weights of a span at local parameter t, with derivatives.
    virtual void Weights(double t, BasisJet& out) const = 0;

    void BasisU(double u, JointSide side, BasisJet& out) const override
    {
        Spread(u, rows_, side, out);
    }
    void BasisV(double v, JointSide side, BasisJet& out) const override
    {
        Spread(v, cols_, side, out);
    }

private:
    void Spread(double t, int count, JointSide side, BasisJet& out) const
    {
        const Piece piece = Locate(t, count - 1, side);
        BasisJet local;
        Weights(piece.t, local);
        const double scale = count - 1;
        std::fill(out.w, out.w + count, 0.0);
        std::fill(out.d, out.d + count, 0.0);
        std::fill(out.dd, out.dd + count, 0.0);
        for (int k = 0; k < 4; ++k) {
            const int row = std::clamp(piece.index - 1 + k, 0, count - 1);
            out.w[row] += local.w[k];
            out.d[row] += scale * local.d[k];
            out.dd[row] += (scale * scale) * local.dd[k];
        }
    }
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
class BSplinePartials : public NetTensorForm {
public:
    static constexpr int kDegree = 3;

    explicit BSplinePartials(const SurfaceEngine& engine)
        : NetTensorForm(engine)
        , knotsU_(rows_ + 6)
        , knotsV_(cols_ + 6)
    {
        FillClampedKnots(knotsU_.data(), rows_);
        FillClampedKnots(knotsV_.data(), cols_);
        JointsU = InteriorJoints(rows_ - 3);
        JointsV = InteriorJoints(cols_ - 3);
    }

protected:
    void BasisU(double u, JointSide side, BasisJet& out) const override
    {
        Basis(knotsU_.data(), rows_, u, side, out);
    }
    void BasisV(double v, JointSide side, BasisJet& out) const override
    {
        Basis(knotsV_.data(), cols_, v, side, out);
    }

private:
    // All n basis functions at t: the four non-zero on the knot span of t
    // (on a knot, the span side picks), the others zero.
    static void Basis(const double* K, int n, double t, JointSide side, BasisJet& out)
    {
        const int span = kDegree + Locate(t, n - 3, side).index;
        BasisJet local;
        SpanDerivatives(K, span, t, local);
        std::fill(out.w, out.w + n, 0.0);
        std::fill(out.d, out.d + n, 0.0);
        std::fill(out.dd, out.dd + n, 0.0);
        for (int r = 0; r <= kDegree; ++r) {
            out.w[span - kDegree + r] = local.w[r];
            out.d[span - kDegree + r] = local.d[r];
            out.dd[span - kDegree + r] = local.dd[r];
        }
    }

    // The four cubic basis functions that are non-zero on the knot span
    // [K[span], K[span+1]) at t (which may be its right end), N(span-3+r),
    // with their first and second derivatives (the triangular scheme of
    // the basis and its derivatives by differences of lower degrees).
    static void SpanDerivatives(const double* K, int span, double t, BasisJet& out)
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
// with H the Hermite segment (P0, T0, T1, P1), Top, Bot, Left and Right the
// Bezier curves of the net's border rows and columns, W0, WL, Wc0, WcM the
// tangent strips H(Ea, 0, 0, Eb; t), Cc(u, v) = H(G0(u), .., G3(u); v) the
// corner term, and R and C the rewritten first row and column:
//
//   R(v) = Top(v) + H(Net[0][0], Wc0(0), WcM(0), Top(1); v) - Cc(0, v)
//   C(u) = H(Net[0][0], Wc0(0), Wc0(1), Bot(0); u) + Left(u) - G0(u).
//
// Each direction's basis is the Bernstein polynomials of the border curves
// followed by the four Hermite weights, so F is a tensor form over them.
// The form gives F everywhere: its first row, first and last column differ
// from the samples there (the evaluator builds them from other terms), but
// they are the border of the same blend and shade alike.
class CoonsPartials : public TensorForm {
public:
    explicit CoonsPartials(const SurfaceEngine& engine)
        : TensorForm(engine.NetRows + 4, engine.NetCols + 4)
        , rows_(engine.NetRows)
        , cols_(engine.NetCols)
    {
        const int nL = rows_ - 1;
        const int nM = cols_ - 1;
        const int L = std::max(engine.SampRows - 1, 1);
        const int M = std::max(engine.SampCols - 1, 1);
        auto net = [&](int i, int j) { return engine.Net[i][j]; };
        auto curve = [&](bool row, int line, double t) {
            const int n = row ? cols_ : rows_;
            BasisJet b;
            Bernstein(n - 1, t, b);
            Point3 p;
            for (int k = 0; k < n; ++k)
                p = p + b.w[k] * (row ? net(line, k) : net(k, line));
            return p;
        };
        auto left = [&](double u) { return curve(false, 0, u); };
        auto right = [&](double u) { return curve(false, nM, u); };
        auto top = [&](double v) { return curve(true, 0, v); };
        auto bottom = [&](double v) { return curve(true, nL, v); };
        // Stage 1 samples; the corners as the later passes (rows) leave them.
        const Point3 s00 = top(0);
        const Point3 s0M = top(1);
        const Point3 sL0 = bottom(0);
        const Point3 sLM = bottom(1);
        const double firstU = 1.0 / L;
        const double lastU = static_cast<double>(L - 1) / L;
        const double firstV = 1.0 / M;
        const double lastV = static_cast<double>(M - 1) / M;
        const Point3 zero;
        // Hermite inputs (P0, T0, T1, P1) of the strips and the corner curves.
        const Point3 w0[4] = { left(firstU) - s00, zero, zero, right(firstU) - s0M };
        const Point3 wL[4] = { left(lastU) - sL0, zero, zero, right(lastU) - sLM };
        const Point3 wc0[4] = { top(firstV) - s00, zero, zero, bottom(firstV) - sL0 };
        const Point3 wcM[4] = { top(lastV) - s0M, zero, zero, bottom(lastV) - sLM };
        const Point3 g[4][4] = {
            { net(0, 0), net(1, 0) - net(0, 0), net(nL - 1, 0) - net(nL, 0), net(nL, 0) },
            { net(0, 1) - net(0, 0), zero, zero, net(nL, 1) - net(nL, 0) },
            { net(0, nM - 1) - net(0, nM), zero, zero, net(nL, nM - 1) - net(nL, nM) },
            { net(0, nM), net(1, nM) - net(0, nM), net(nL - 1, nM) - net(nL, nM), net(nL, nM) },
        };
        const int hu = rows_; // first Hermite index along u
        const int hv = cols_; // along v
        // Term 1: sum over k of h_k(u) A_k(v).
        for (int l = 0; l < cols_; ++l) {
            Add(hu + 0, l, net(0, l)); // R(v): Top(v)
            Add(hu + 3, l, net(nL, l)); // Bot(v)
        }
        const Point3 r0[4] = { net(0, 0), wc0[0], wcM[0], s0M };
        for (int m = 0; m < 4; ++m) {
            Add(hu + 0, hv + m, r0[m]); // R(v): + H(..; v)
            Add(hu + 0, hv + m, -1 * g[m][0]); // R(v): - Cc(0, v), G_m(0) = g[m][P0]
            Add(hu + 1, hv + m, w0[m]);
            Add(hu + 2, hv + m, wL[m]);
        }
        // Term 2: sum over k of h_k(v) B_k(u).
        for (int l = 0; l < rows_; ++l) {
            Add(l, hv + 0, net(l, 0)); // C(u): Left(u)
            Add(l, hv + 3, net(l, nM)); // Right(u)
        }
        const Point3 c0[4] = { net(0, 0), wc0[0], wc0[3], sL0 };
        for (int m = 0; m < 4; ++m) {
            Add(hu + m, hv + 0, c0[m]); // C(u): + H(..; u)
            Add(hu + m, hv + 0, -1 * g[0][m]); // C(u): - G0(u)
            Add(hu + m, hv + 1, wc0[m]);
            Add(hu + m, hv + 2, wcM[m]);
        }
        // Term 3: - Cc(u, v) = - sum over k, m of h_k(v) h_m(u) g[k][m].
        for (int k = 0; k < 4; ++k)
            for (int m = 0; m < 4; ++m)
                Add(hu + m, hv + k, -1 * g[k][m]);
    }

protected:
    void BasisU(double u, JointSide, BasisJet& out) const override { Basis(rows_, u, out); }
    void BasisV(double v, JointSide, BasisJet& out) const override { Basis(cols_, v, out); }

private:
    void Add(int a, int b, const Point3& p) { Coef(a, b) = Coef(a, b) + p; }

    // The n Bernstein polynomials of degree n - 1, then the Hermite weights.
    static void Basis(int n, double t, BasisJet& out)
    {
        Bernstein(n - 1, t, out);
        HermiteWeights(t, out.w + n, out.d + n, out.dd + n);
    }

    int rows_;
    int cols_;
};

} // namespace

std::vector<SurfacePartials> PartialsForm::Grid(const SampleLayout& layout) const
{
    std::vector<SurfacePartials> out(static_cast<std::size_t>(layout.rows) * layout.cols);
    for (int i = 0; i < layout.rows; ++i)
        for (int j = 0; j < layout.RowLength(i); ++j)
            out[static_cast<std::size_t>(i) * layout.cols + j]
                = At(GridParameter(i, layout.rows), GridParameter(j, layout.cols));
    return out;
}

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
