#include "surfaces/exact_form.h"

#include "surfaces/beta_spline.h"
#include "surfaces/clamped_knots.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace surfaces {

namespace {

using Cubic = std::array<double, 4>;

// The Bernstein coefficients b[0..3] of the cubic c[0] + c[1] t + c[2] t^2 +
// c[3] t^3: b[r] = sum over k <= r of C(r, k) / C(3, k) c[k].
Cubic PowerToBernstein(const Cubic& c)
{
    return { c[0], c[0] + c[1] / 3, c[0] + 2 * c[1] / 3 + c[2] / 3, c[0] + c[1] + c[2] + c[3] };
}

// The cubic pieces of the span-by-span schemes: weight k of the span's 4 x 4
// block, as Bernstein coefficients. The block's point (k, l) then contributes
// bernstein[k][r] * bernstein[l][s] to the span's Bezier pole (r, s).
using SpanBasis = std::array<Cubic, 4>;

// The Cardinal weights of tension a (CardinalWeights), power coefficients
// 1, p, p^2, p^3:
//   w0 = -a p + 2a p^2 - a p^3          w1 = 1 + (a - 3) p^2 + (2 - a) p^3
//   w2 = a p + (3 - 2a) p^2 + (a - 2) p^3    w3 = -a p^2 + a p^3
SpanBasis CardinalBasis(double a)
{
    return { PowerToBernstein({ 0, -a, 2 * a, -a }), PowerToBernstein({ 1, 0, a - 3, 2 - a }),
        PowerToBernstein({ 0, a, 3 - 2 * a, a - 2 }), PowerToBernstein({ 0, 0, -a, a }) };
}

// The Beta-spline weights: point a's weight is (sum over r of M[r][a] t^(3-r))
// / delta, so the whole (1 / delta^2) of the patch splits evenly over u and v.
SpanBasis BetaBasisOf(double beta1, double beta2)
{
    const BetaBasis basis = MakeBetaBasis(beta1, beta2);
    SpanBasis result;
    for (int a = 0; a < 4; ++a) {
        Cubic power;
        for (int k = 0; k < 4; ++k)
            power[k] = basis.M[3 - k][a] / basis.delta;
        result[a] = PowerToBernstein(power);
    }
    return result;
}

std::vector<double> UniformKnots(int spans)
{
    std::vector<double> knots;
    for (int k = 0; k <= spans; ++k)
        knots.push_back(static_cast<double>(k) / spans);
    return knots;
}

// One Bezier piece over [0, 1]: knots 0 and 1, each degree + 1 times.
void SetBezierKnots(BSplineForm& form)
{
    form.knotsU = { 0, 1 };
    form.knotsV = { 0, 1 };
    form.multsU = { form.degreeU + 1, form.degreeU + 1 };
    form.multsV = { form.degreeV + 1, form.degreeV + 1 };
}

BSplineForm NetAsPoles(const NetData& net)
{
    BSplineForm form;
    form.polesU = net.NetRows;
    form.polesV = net.NetCols;
    for (int i = 0; i < net.NetRows; ++i)
        for (int j = 0; j < net.NetCols; ++j)
            form.poles.push_back(net.Net[i][j]);
    return form;
}

BSplineForm BezierForm(const NetData& net)
{
    BSplineForm form = NetAsPoles(net);
    form.degreeU = net.NetRows - 1;
    form.degreeV = net.NetCols - 1;
    SetBezierKnots(form);
    return form;
}

// The clamped uniform knots of FillClampedKnots as distinct values with
// multiplicities: 0 and 1 four times, q / (n - 3) once between them.
void SetClampedKnots(std::vector<double>& knots, std::vector<int>& mults, int n)
{
    std::vector<double> full(n + 6);
    FillClampedKnots(full.data(), n);
    knots.clear();
    mults.clear();
    for (int q = 0; q < n + 4; ++q) {
        if (!knots.empty() && knots.back() == full[q]) {
            ++mults.back();
            continue;
        }
        knots.push_back(full[q]);
        mults.push_back(1);
    }
}

BSplineForm BSplineFormOf(const NetData& net)
{
    BSplineForm form = NetAsPoles(net);
    form.degreeU = 3;
    form.degreeV = 3;
    SetClampedKnots(form.knotsU, form.multsU, net.NetRows);
    SetClampedKnots(form.knotsV, form.multsV, net.NetCols);
    return form;
}

// Span (i, j), i = 1 .. NetRows - 1, is shaped by FantomV(i - 2 + k, j - 2 + l)
// and covers [(i - 1) / spans, i / spans] along u. Its Bezier net goes into the
// poles from (3 (i - 1), 3 (j - 1)); neighbours share their border poles
// (equal in real arithmetic, the later span's stand).
BSplineForm SpanForm(const NetData& net, const SpanBasis& basis)
{
    BSplineForm form;
    form.degreeU = 3;
    form.degreeV = 3;
    const int spansU = net.NetRows - 1;
    const int spansV = net.NetCols - 1;
    form.knotsU = UniformKnots(spansU);
    form.knotsV = UniformKnots(spansV);
    form.multsU.assign(spansU + 1, 3);
    form.multsV.assign(spansV + 1, 3);
    form.multsU.front() = form.multsU.back() = 4;
    form.multsV.front() = form.multsV.back() = 4;
    form.polesU = 3 * spansU + 1;
    form.polesV = 3 * spansV + 1;
    form.poles.assign(static_cast<std::size_t>(form.polesU) * form.polesV, Point3());
    for (int i = 1; i <= spansU; ++i)
        for (int j = 1; j <= spansV; ++j)
            for (int r = 0; r < 4; ++r)
                for (int s = 0; s < 4; ++s) {
                    Point3 pole;
                    for (int k = 0; k < 4; ++k)
                        for (int l = 0; l < 4; ++l)
                            pole = pole
                                + (basis[k][r] * basis[l][s]) * net.FantomV(i - 2 + k, j - 2 + l);
                    form.poles[static_cast<std::size_t>(3 * (i - 1) + r) * form.polesV + 3 * (j - 1)
                        + s]
                        = pole;
                }
    return form;
}

// Raises a Bezier curve of points.size() - 1 to the given degree, one step at
// a time: Q[k] = k / (d + 1) P[k - 1] + (1 - k / (d + 1)) P[k].
std::vector<Point3> ElevatedTo(std::vector<Point3> points, int degree)
{
    while (static_cast<int>(points.size()) - 1 < degree) {
        const int d = static_cast<int>(points.size()) - 1;
        std::vector<Point3> raised(d + 2);
        raised[0] = points[0];
        raised[d + 1] = points[d];
        for (int k = 1; k <= d; ++k) {
            const double a = static_cast<double>(k) / (d + 1);
            raised[k] = a * points[k - 1] + (1 - a) * points[k];
        }
        points = std::move(raised);
    }
    return points;
}

// The triangular patch T(u, v) = sum over i + j <= n of n!/(i! j! k!) u^i v^j
// w^k Net[i][j] through u = s, v = (1 - s) t, w = (1 - s)(1 - t):
//   T = sum over i of B(n, i)(s) sum over j <= n - i of B(n - i, j)(t) Net[i][j],
// so pole row i is the degree-(n - i) curve of Net[i][0 .. n - i] raised to
// degree n; row n is n + 1 copies of Net[n][0], the degenerate edge s = 1.
BSplineForm TriangularForm(const NetData& net)
{
    constexpr int n = 5;
    BSplineForm form;
    form.degreeU = n;
    form.degreeV = n;
    SetBezierKnots(form);
    form.polesU = n + 1;
    form.polesV = n + 1;
    for (int i = 0; i <= n; ++i) {
        const std::vector<Point3> row
            = ElevatedTo(std::vector<Point3>(net.Net[i], net.Net[i] + (n - i + 1)), n);
        form.poles.insert(form.poles.end(), row.begin(), row.end());
    }
    return form;
}

Point3 BezierAt(std::vector<Point3> points, double t)
{
    for (std::size_t r = 1; r < points.size(); ++r)
        for (std::size_t q = 0; q + r < points.size(); ++q)
            points[q] = points[q] + t * (points[q + 1] - points[q]);
    return points[0];
}

// The cubic Hermite segment {P0, T0, T1, P1} as the Coons evaluator forms it:
// the Bezier cubic P0, P0 + T0/3, P1 - T1/3, P1.
Point3 HermiteAt(const Point3& p0, const Point3& t0, const Point3& t1, const Point3& p1, double t)
{
    return BezierAt({ p0, p0 + (1.0 / 3) * t0, p1 - (1.0 / 3) * t1, p1 }, t);
}

Point3 BlendAt(const Point3& a, const Point3& b, double t)
{
    return HermiteAt(a, Point3(), Point3(), b, t);
}

// The Coons blend of the viewer as a function of (u, v). The evaluator
// samples the four border curves (Bezier curves of the net's border rows and
// columns) into the grid, takes the cross-border vectors from the first
// inner sample row and column (so they scale with the sample spacing 1/L,
// 1/M), and rewrites the grid in place, row 0 first and each row's column 0
// first, reading the rewritten values. Every term is a polynomial: the
// borders of degree NetRows - 1 and NetCols - 1, the Hermite blends cubic, so
// the blend is a polynomial of degree max(5, 3) in u and in v: the samples
// with 0 < l <= L and 0 < k < M lie on it. Its first row is the rewritten
// border Top(v) (below), its first and last columns the rewritten left
// border and the right border blended with the corner tangents of the
// columns: those three grid lines lie off the blend.
class CoonsBlend {
public:
    explicit CoonsBlend(const SurfaceEngine& e)
        : net_(e)
    {
        const int L = e.SampRows - 1;
        const int M = e.SampCols - 1;
        nL_ = e.NetRows - 1;
        nM_ = e.NetCols - 1;
        for (int i = 0; i <= nL_; ++i) {
            column0_.push_back(e.Net[i][0]);
            columnM_.push_back(e.Net[i][nM_]);
        }
        row0_.assign(e.Net[0], e.Net[0] + e.NetCols);
        rowL_.assign(e.Net[nL_], e.Net[nL_] + e.NetCols);
        const Point3 n00 = At(0, 0), n0M = At(0, nM_), nL0 = At(nL_, 0), nLM = At(nL_, nM_);
        const double u1 = 1.0 / L, uL = static_cast<double>(L - 1) / L;
        const double v1 = 1.0 / M, vM = static_cast<double>(M - 1) / M;
        topEnds_ = { BezierAt(column0_, u1) - n00, BezierAt(columnM_, u1) - n0M };
        bottomEnds_ = { BezierAt(column0_, uL) - nL0, BezierAt(columnM_, uL) - nLM };
        leftEnds_ = { BezierAt(row0_, v1) - n00, BezierAt(rowL_, v1) - nL0 };
        rightEnds_ = { BezierAt(row0_, vM) - n0M, BezierAt(rowL_, vM) - nLM };
    }

    Point3 operator()(double u, double v) const
    {
        const Point3 a1
            = HermiteAt(Top(v), Blend(topEnds_, v), Blend(bottomEnds_, v), BezierAt(rowL_, v), u);
        const Point3 a2 = HermiteAt(
            Left(u), Blend(leftEnds_, u), Blend(rightEnds_, u), BezierAt(columnM_, u), v);
        return (a1 + a2) - Corner(u, v);
    }

private:
    using Ends = std::array<Point3, 2>;

    const Point3& At(int i, int j) const { return net_.Net[i][j]; }
    static Point3 Blend(const Ends& ends, double t) { return BlendAt(ends[0], ends[1], t); }

    // The corner term from the net alone: Hermite curves of the first and
    // last net columns, their v tangents blended without twist.
    Point3 Corner(double u, double v) const
    {
        const Point3 c0
            = HermiteAt(At(0, 0), At(1, 0) - At(0, 0), At(nL_ - 1, 0) - At(nL_, 0), At(nL_, 0), u);
        const Point3 c1 = BlendAt(At(0, 1) - At(0, 0), At(nL_, 1) - At(nL_, 0), u);
        const Point3 c2 = BlendAt(At(0, nM_ - 1) - At(0, nM_), At(nL_, nM_ - 1) - At(nL_, nM_), u);
        const Point3 c3 = HermiteAt(
            At(0, nM_), At(1, nM_) - At(0, nM_), At(nL_ - 1, nM_) - At(nL_, nM_), At(nL_, nM_), u);
        return HermiteAt(c0, c1, c2, c3, v);
    }
    // The rewritten first row: the border curve plus the row's blend minus
    // the corner term, both at u = 0.
    Point3 Top(double v) const
    {
        return (BezierAt(row0_, v)
                   + HermiteAt(At(0, 0), Blend(leftEnds_, 0), Blend(rightEnds_, 0), At(0, nM_), v))
            - Corner(0, v);
    }
    // The rewritten first column, which the rows' blends start from.
    Point3 Left(double u) const
    {
        return (HermiteAt(At(0, 0), Blend(leftEnds_, 0), Blend(leftEnds_, 1), At(nL_, 0), u)
                   + BezierAt(column0_, u))
            - Corner(u, 0);
    }

    const SurfaceEngine& net_;
    int nL_ = 0, nM_ = 0;
    std::vector<Point3> column0_, columnM_, row0_, rowL_;
    Ends topEnds_, bottomEnds_, leftEnds_, rightEnds_;
};

double Bernstein(int n, int r, double t)
{
    double binomial = 1;
    for (int k = 1; k <= r; ++k)
        binomial = binomial * (n - r + k) / k;
    return binomial * std::pow(t, r) * std::pow(1 - t, n - r);
}

// The inverse of the (n + 1) x (n + 1) matrix A[a][r] = B(n, r)(a / n), by
// Gauss-Jordan elimination with partial pivoting (A is well conditioned for
// the small degrees here).
std::vector<std::vector<double>> InverseCollocation(int n)
{
    const int size = n + 1;
    std::vector<std::vector<double>> a(size, std::vector<double>(2 * size, 0));
    for (int row = 0; row < size; ++row) {
        for (int r = 0; r < size; ++r)
            a[row][r] = Bernstein(n, r, static_cast<double>(row) / n);
        a[row][size + row] = 1;
    }
    for (int col = 0; col < size; ++col) {
        int pivot = col;
        for (int row = col + 1; row < size; ++row)
            if (std::fabs(a[row][col]) > std::fabs(a[pivot][col]))
                pivot = row;
        std::swap(a[col], a[pivot]);
        const double scale = a[col][col];
        for (double& x : a[col])
            x /= scale;
        for (int row = 0; row < size; ++row) {
            if (row == col)
                continue;
            const double factor = a[row][col];
            for (int k = 0; k < 2 * size; ++k)
                a[row][k] -= factor * a[col][k];
        }
    }
    std::vector<std::vector<double>> inverse(size, std::vector<double>(size));
    for (int row = 0; row < size; ++row)
        for (int k = 0; k < size; ++k)
            inverse[row][k] = a[row][size + k];
    return inverse;
}

// The Bezier net of the Coons blend: the blend at the (p + 1) x (q + 1)
// points (a / p, b / q), then P = A^-1 F A^-T. A polynomial of degree p x q
// is determined by those values, so the net is the blend's own.
BSplineForm CoonsForm(const SurfaceEngine& engine)
{
    const CoonsBlend blend(engine);
    BSplineForm form;
    form.degreeU = std::max(engine.NetRows - 1, 3);
    form.degreeV = std::max(engine.NetCols - 1, 3);
    SetBezierKnots(form);
    const int p = form.degreeU, q = form.degreeV;
    form.polesU = p + 1;
    form.polesV = q + 1;
    std::vector<Point3> values(static_cast<std::size_t>(p + 1) * (q + 1));
    for (int a = 0; a <= p; ++a)
        for (int b = 0; b <= q; ++b)
            values[a * (q + 1) + b] = blend(static_cast<double>(a) / p, static_cast<double>(b) / q);
    const auto inverseU = InverseCollocation(p);
    const auto inverseV = InverseCollocation(q);
    std::vector<Point3> along(values.size());
    for (int r = 0; r <= p; ++r)
        for (int b = 0; b <= q; ++b) {
            Point3 sum;
            for (int a = 0; a <= p; ++a)
                sum = sum + inverseU[r][a] * values[a * (q + 1) + b];
            along[r * (q + 1) + b] = sum;
        }
    for (int r = 0; r <= p; ++r)
        for (int s = 0; s <= q; ++s) {
            Point3 sum;
            for (int b = 0; b <= q; ++b)
                sum = sum + inverseV[s][b] * along[r * (q + 1) + b];
            form.poles.push_back(sum);
        }
    return form;
}

std::vector<double> FullKnots(const std::vector<double>& knots, const std::vector<int>& mults)
{
    std::vector<double> full;
    for (std::size_t k = 0; k < knots.size(); ++k)
        full.insert(full.end(), mults[k], knots[k]);
    return full;
}

// The index s of the knot span [U[s], U[s+1]) holding t, the last non-empty
// span for t at the end, and the degree + 1 basis values there (Cox-de Boor
// as a triangle table).
int BasisAt(const std::vector<double>& U, int degree, double t, std::vector<double>& basis)
{
    const int last = static_cast<int>(U.size()) - degree - 2;
    int span = degree;
    while (span < last && t >= U[span + 1])
        ++span;
    basis.assign(degree + 1, 0);
    basis[0] = 1;
    std::vector<double> left(degree + 1), right(degree + 1);
    for (int j = 1; j <= degree; ++j) {
        left[j] = t - U[span + 1 - j];
        right[j] = U[span + j] - t;
        double saved = 0;
        for (int r = 0; r < j; ++r) {
            const double term = basis[r] / (right[r + 1] + left[j - r]);
            basis[r] = saved + right[r + 1] * term;
            saved = left[j - r] * term;
        }
        basis[j] = saved;
    }
    return span;
}

} // namespace

BSplineForm ExactForm(const SurfaceEngine& engine)
{
    switch (engine.SurfKind) {
    case kBezier:
        return BezierForm(engine);
    case kTriangularBezier:
        return TriangularForm(engine);
    case kCardinal:
        return SpanForm(engine, CardinalBasis(engine.TensionA));
    case kBetaSpline:
        return SpanForm(engine, BetaBasisOf(engine.Beta1, engine.Beta2));
    case kBSpline:
        return BSplineFormOf(engine);
    case kCoons:
        return CoonsForm(engine);
    case kNoSurface:
        break;
    }
    return {};
}

Point2 SampleParameters(const SurfaceEngine& engine, int l, int k)
{
    const double u = static_cast<double>(l) / (engine.SampRows - 1);
    const double v = static_cast<double>(k) / (engine.SampCols - 1);
    if (engine.SurfKind != kTriangularBezier)
        return { u, v };
    return { u, u < 1 ? std::min(v / (1 - u), 1.0) : 0.0 };
}

Point3 EvaluateForm(const BSplineForm& form, double u, double v)
{
    const std::vector<double> U = FullKnots(form.knotsU, form.multsU);
    const std::vector<double> V = FullKnots(form.knotsV, form.multsV);
    std::vector<double> bu, bv;
    const int su = BasisAt(U, form.degreeU, u, bu);
    const int sv = BasisAt(V, form.degreeV, v, bv);
    Point3 sum;
    for (int a = 0; a <= form.degreeU; ++a)
        for (int b = 0; b <= form.degreeV; ++b)
            sum = sum + (bu[a] * bv[b]) * form.Pole(su - form.degreeU + a, sv - form.degreeV + b);
    return sum;
}

std::string_view ExactFormNote(SurfaceKind kind)
{
    switch (kind) {
    case kBezier:
        return "the Bezier patch of the net, degree 5 x 5";
    case kTriangularBezier:
        return "the degree-5 triangular patch as a degenerate 5 x 5 tensor patch, "
               "u = s, v = (1 - s) t";
    case kCardinal:
        return "the Cardinal spline surface: its bicubic spans in Bezier form joined at knots "
               "of multiplicity 3 (the viewer rounds the weights to single precision)";
    case kBetaSpline:
        return "the Beta-spline surface: its bicubic spans in Bezier form joined at knots "
               "of multiplicity 3";
    case kBSpline:
        return "the cubic B-spline of the net over its clamped uniform knots";
    case kCoons:
        return "the Coons blend, a polynomial of degree 5 x 5, as one Bezier patch "
               "(the first sample row and the first and last sample columns of the viewer "
               "lie off it)";
    case kNoSurface:
        break;
    }
    return "";
}

} // namespace surfaces
