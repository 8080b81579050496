#include "surfaces/point_construction.h"

#include "surfaces/beta_spline.h"
#include "surfaces/cardinal_weights.h"
#include "surfaces/clamped_knots.h"
#include "surfaces/cox_de_boor.h"
#include "surfaces/de_casteljau.h"
#include "surfaces/grid_normals.h"

#include <algorithm>
#include <cmath>

namespace surfaces {

const Point3& ConstructionLevel::At(int a, int b) const
{
    return triangular ? points[TriangleIndex(a, b, rows)] : points[a * cols + b];
}

int TriangleIndex(int a, int b, int side)
{
    // Rows 0 .. a - 1 hold side, side - 1, ..., side - a + 1 points.
    return a * side - a * (a - 1) / 2 + b;
}

namespace {

// A parameter with the index of the grid sample it falls on exactly, or -1.
struct GridParameter {
    double t;
    int index;
};

// t as a parameter of a grid with count samples: index l when t is exactly
// l / (count - 1), the quotient the evaluators form.
GridParameter OnGrid(double t, int count)
{
    const int last = count - 1;
    if (last >= 1 && t >= 0 && t <= 1) {
        const int l = static_cast<int>(std::lround(t * last));
        if (static_cast<double>(l) / last == t)
            return { t, l };
    }
    return { t, -1 };
}

double Quotient(int index, int last)
{
    return static_cast<double>(index) / last;
}

// ---- Bezier: the tensor de Casteljau pyramid ------------------------------

// Level k (k = 0 .. n - 1 for an n x n net) is (n - k) x (n - k); its point
// (a, b) is the patch of the sub-net a .. a + k, b .. b + k at (u, v), built
// as the evaluator builds the whole patch: first k de Casteljau levels along
// v in each net row (the evaluator's first pass keeps exactly these values in
// its work array), then k levels along u through them. The last level is the
// evaluator's sample.
void BezierConstruction(const SurfaceEngine& e, double u, double v, PointConstruction& c)
{
    const int rows = e.NetRows;
    const int cols = e.NetCols;
    // alongV[k][r * cols + b]: net row r after k levels along v, point b.
    std::vector<std::vector<Point3>> alongV(cols, std::vector<Point3>(rows * cols));
    for (int r = 0; r < rows; ++r) {
        std::vector<Point3> work(e.Net[r], e.Net[r] + cols);
        for (int b = 0; b < cols; ++b)
            alongV[0][r * cols + b] = work[b];
        for (int k = 1; k < cols; ++k) {
            for (int b = 0; b <= cols - k - 1; ++b)
                work[b] = work[b] + v * (work[b + 1] - work[b]);
            for (int b = 0; b < cols - k; ++b)
                alongV[k][r * cols + b] = work[b];
        }
    }
    const int levels = std::min(rows, cols);
    for (int k = 0; k < levels; ++k) {
        ConstructionLevel level { rows - k, cols - k, false, {} };
        for (int a = 0; a < level.rows; ++a)
            for (int b = 0; b < level.cols; ++b) {
                std::vector<Point3> column(k + 1);
                for (int t = 0; t <= k; ++t)
                    column[t] = alongV[k][(a + t) * cols + b];
                level.points.push_back(DeCasteljau(column.data(), k + 1, u));
            }
        c.levels.push_back(std::move(level));
    }
    // The evaluator's order for the last level: all v levels, then all u levels.
    std::vector<Point3> column(rows);
    for (int r = 0; r < rows; ++r)
        column[r] = alongV[cols - 1][r * cols];
    c.point = DeCasteljau(column.data(), rows, u);
}

// ---- Triangular: the pyramid of the recursion -------------------------------

constexpr int kTriangleDegree = 5;

// Level k holds the sub-results TrianPoint(k, a, b), a + b <= 5 - k:
//   node(a, b) = (u node'(a+1, b) + v node'(a, b+1)) + w node'(a, b)
// from level k - 1 (node'), each weight widened to double where it scales.
void TriangularConstruction(const SurfaceEngine& e, double u, double v, PointConstruction& c)
{
    const float fu = static_cast<float>(u);
    const float fv = static_cast<float>(v);
    const float fw = static_cast<float>(1.0 - static_cast<double>(fu) - static_cast<double>(fv));
    c.weightU = fu;
    c.weightV = fv;
    c.weightW = fw;
    ConstructionLevel net { kTriangleDegree + 1, kTriangleDegree + 1, true, {} };
    for (int a = 0; a <= kTriangleDegree; ++a)
        for (int b = 0; a + b <= kTriangleDegree; ++b)
            net.points.push_back(e.Net[a][b]);
    c.levels.push_back(std::move(net));
    for (int k = 1; k <= kTriangleDegree; ++k) {
        const ConstructionLevel& below = c.levels.back();
        const int side = kTriangleDegree + 1 - k;
        ConstructionLevel level { side, side, true, {} };
        for (int a = 0; a < side; ++a)
            for (int b = 0; a + b < side; ++b) {
                const Point3 p = static_cast<double>(fu) * below.At(a + 1, b);
                const Point3 q = static_cast<double>(fv) * below.At(a, b + 1);
                const Point3 s = p + q;
                const Point3 r = static_cast<double>(fw) * below.At(a, b);
                level.points.push_back(s + r);
            }
        c.levels.push_back(std::move(level));
    }
    c.point = c.levels.back().points[0];
}

// ---- Span schemes: which span, which local parameter --------------------------

// The span of the span-by-span schemes that holds t, as the evaluator's
// 1-based span index (between net lines span - 1 and span), and the local
// parameter. A sample parameter goes to the span whose write stands (the
// later one on a shared border) with the local quotient the evaluator forms.
struct SpanParameter {
    int span;
    double local;
};

SpanParameter SpanOf(double t, int netCount, int spanPoints)
{
    const int spans = netCount - 1;
    const int steps = spanPoints - 1;
    const GridParameter grid = OnGrid(t, spans * steps + 1);
    if (grid.index >= 0) {
        const int span = std::min(grid.index / steps, spans - 1);
        return { span + 1, Quotient(grid.index - span * steps, steps) };
    }
    const double x = t * spans;
    const int span = std::clamp(static_cast<int>(std::floor(x)), 0, spans - 1);
    return { span + 1, x - span };
}

void GatherSpan(const SurfaceEngine& e, PointConstruction& c)
{
    ConstructionLevel active { 4, 4, false, {} };
    for (int k = 0; k < 4; ++k)
        for (int l = 0; l < 4; ++l)
            active.points.push_back(e.FantomV(c.spanRow - 2 + k, c.spanCol - 2 + l));
    c.firstRow = c.spanRow - 2;
    c.firstCol = c.spanCol - 2;
    c.levels.push_back(std::move(active));
}

// ---- Cardinal -------------------------------------------------------------------

void CardinalConstruction(const SurfaceEngine& e, double u, double v, PointConstruction& c)
{
    const SpanParameter su = SpanOf(u, e.NetRows, e.SpanPtsU);
    const SpanParameter sv = SpanOf(v, e.NetCols, e.SpanPtsV);
    c.spanRow = su.span;
    c.spanCol = sv.span;
    c.localU = su.local;
    c.localV = sv.local;
    GatherSpan(e, c);
    float wu[4], wv[4];
    CardinalWeights(e.TensionA, su.local, wu);
    CardinalWeights(e.TensionA, sv.local, wv);
    const ConstructionLevel& p = c.levels[0];
    Point3 s[4];
    for (int l = 0; l < 4; ++l) {
        const Point3 column[4] = { p.At(0, l), p.At(1, l), p.At(2, l), p.At(3, l) };
        s[l] = Combine(wu, column);
    }
    c.point = Combine(wv, s);
    for (int k = 0; k < 4; ++k) {
        c.weightsU[k] = wu[k];
        c.weightsV[k] = wv[k];
    }
}

// ---- Beta-spline -----------------------------------------------------------------

Point3 WeightedSum(const double w[4], const Point3 p[4])
{
    return ((w[0] * p[0] + w[1] * p[1]) + w[2] * p[2]) + w[3] * p[3];
}

// The four basis values at t: [t^3 t^2 t 1] M / delta.
std::array<double, 4> BetaWeights(const BetaBasis& basis, double t)
{
    const double powers[4] = { (t * t) * t, t * t, t, 1 };
    std::array<double, 4> w {};
    for (int a = 0; a < 4; ++a) {
        double sum = 0;
        for (int r = 0; r < 4; ++r)
            sum = sum + powers[r] * basis.M[r][a];
        w[a] = sum / basis.delta;
    }
    return w;
}

// The evaluator's matrix form: R = M G M^T, the u weights (powers over
// delta^2) give the column points Q, and the powers of v are applied to them
// by repeated scaling.
void BetaConstruction(const SurfaceEngine& e, double u, double v, PointConstruction& c)
{
    const SpanParameter su = SpanOf(u, e.NetRows, e.SpanPtsU);
    const SpanParameter sv = SpanOf(v, e.NetCols, e.SpanPtsV);
    c.spanRow = su.span;
    c.spanCol = sv.span;
    c.localU = su.local;
    c.localV = sv.local;
    GatherSpan(e, c);

    const BetaBasis basis = MakeBetaBasis(e.Beta1, e.Beta2);
    const double delta2 = basis.delta * basis.delta;
    Point3 G[4][4], R[4][4];
    for (int k = 0; k < 4; ++k)
        for (int l = 0; l < 4; ++l)
            G[k][l] = c.levels[0].At(k, l);
    e.PatchMatrix(basis.M, G, R);
    const double lu = su.local;
    double w[4] = { 0, 0, 0, 0 };
    if (delta2 != 0) {
        w[0] = ((lu * lu) * lu) / delta2;
        w[1] = (lu * lu) / delta2;
        w[2] = lu / delta2;
        w[3] = 1 / delta2;
    }
    Point3 Q[4];
    for (int s = 0; s < 4; ++s) {
        const Point3 column[4] = { R[0][s], R[1][s], R[2][s], R[3][s] };
        Q[s] = WeightedSum(w, column);
    }
    const double lv = sv.local;
    c.point = ((lv * (lv * (lv * Q[0])) + lv * (lv * Q[1])) + lv * Q[2]) + Q[3];
    if (basis.delta != 0) {
        c.weightsU = BetaWeights(basis, su.local);
        c.weightsV = BetaWeights(basis, sv.local);
    }
}

// ---- B-spline -------------------------------------------------------------------

constexpr int kCubic = 3;

// The knot interval s with K[s] <= t < K[s + 1], s in 3 .. n - 1.
int KnotInterval(const std::vector<double>& knots, int n, double t)
{
    int s = kCubic;
    while (s < n - 1 && t >= knots[s + 1])
        ++s;
    return s;
}

// One de Boor step of level r at the absolute control index i of a cubic:
// left + alpha (right - left), alpha = (t - K[i]) / (K[i + 4 - r] - K[i]).
Point3 DeBoorStep(const std::vector<double>& knots, int i, int r, double t, const Point3& left,
    const Point3& right)
{
    const double span = knots[i + kCubic + 1 - r] - knots[i];
    const double alpha = span == 0 ? 0 : (t - knots[i]) / span;
    return left + alpha * (right - left);
}

void BSplineConstruction(const SurfaceEngine& e, double u, double v, PointConstruction& c)
{
    const int rows = e.NetRows;
    const int cols = e.NetCols;
    std::vector<double> knotU(rows + 6), knotV(cols + 6);
    FillClampedKnots(knotU.data(), rows);
    FillClampedKnots(knotV.data(), cols);
    const double tu = u == 1 ? kLastBSplineParameter : u;
    const double tv = v == 1 ? kLastBSplineParameter : v;

    // The evaluator's sum, every term in its order: m outer, n inner.
    Point3 sum;
    for (int m = 0; m < rows; ++m)
        for (int n = 0; n < cols; ++n)
            sum = sum
                + CoxDeBoor(knotV.data(), kCubic, n, tv)
                    * (CoxDeBoor(knotU.data(), kCubic, m, tu) * e.Net[m][n]);
    c.point = sum;

    const int su = KnotInterval(knotU, rows, tu);
    const int sv = KnotInterval(knotV, cols, tv);
    c.spanRow = su;
    c.spanCol = sv;
    c.firstRow = su - kCubic;
    c.firstCol = sv - kCubic;
    c.localU = tu;
    c.localV = tv;
    c.knotU = { knotU[su], knotU[su + 1] };
    c.knotV = { knotV[sv], knotV[sv + 1] };
    for (int k = 0; k <= kCubic; ++k) {
        c.weightsU[k] = CoxDeBoor(knotU.data(), kCubic, c.firstRow + k, tu);
        c.weightsV[k] = CoxDeBoor(knotV.data(), kCubic, c.firstCol + k, tv);
    }

    // alongV[r][a * 4 + b]: active row a after r de Boor levels along v; its
    // point b stands for the control index firstCol + r + b.
    std::vector<Point3> alongV[kCubic + 1];
    for (auto& level : alongV)
        level.resize(16);
    for (int a = 0; a <= kCubic; ++a) {
        for (int b = 0; b <= kCubic; ++b)
            alongV[0][a * 4 + b] = e.Net[c.firstRow + a][c.firstCol + b];
        for (int r = 1; r <= kCubic; ++r)
            for (int b = 0; b <= kCubic - r; ++b)
                alongV[r][a * 4 + b] = DeBoorStep(knotV, c.firstCol + r + b, r, tv,
                    alongV[r - 1][a * 4 + b], alongV[r - 1][a * 4 + b + 1]);
    }
    // Level r (4 - r) x (4 - r): r levels along v, then r levels along u.
    for (int r = 0; r <= kCubic; ++r) {
        ConstructionLevel level { kCubic + 1 - r, kCubic + 1 - r, false, {} };
        for (int a = 0; a < level.rows; ++a)
            for (int b = 0; b < level.cols; ++b) {
                // work[x] stands for the control index firstRow + a + x + q
                // after q levels along u.
                Point3 work[kCubic + 1];
                for (int x = 0; x <= r; ++x)
                    work[x] = alongV[r][(a + x) * 4 + b];
                for (int q = 1; q <= r; ++q)
                    for (int x = 0; x <= r - q; ++x)
                        work[x] = DeBoorStep(
                            knotU, c.firstRow + a + x + q, q, tu, work[x], work[x + 1]);
                level.points.push_back(work[0]);
            }
        c.levels.push_back(std::move(level));
    }
}

// ---- Coons ------------------------------------------------------------------------

// The Coons evaluator rewrites its grid in place, so a sample depends on
// samples written before it: (i, j) reads the finished (0, j) once i > 0 and
// the finished (i, 0) once j > 0, and the stage-1 border curves everywhere
// else. This mirrors those reads for one point.
class CoonsPoint {
public:
    explicit CoonsPoint(const SurfaceEngine& e)
        : e_(e)
        , L_(e.SampRows - 1)
        , M_(e.SampCols - 1)
        , nL_(e.NetRows - 1)
        , nM_(e.NetCols - 1)
    {
    }

    GridParameter Row(double u) const { return OnGrid(u, e_.SampRows); }
    GridParameter Col(double v) const { return OnGrid(v, e_.SampCols); }
    GridParameter RowIndex(int i) const { return { Quotient(i, L_), i }; }
    GridParameter ColIndex(int j) const { return { Quotient(j, M_), j }; }

    // A stage-1 border sample: the row curves are sampled last, so they hold
    // the corners.
    Point3 Border(GridParameter r, GridParameter c) const
    {
        if (r.index == 0)
            return NetRowCurve(0, c.t);
        if (r.index == L_)
            return NetRowCurve(nL_, c.t);
        if (c.index == 0)
            return NetColumnCurve(0, r.t);
        return NetColumnCurve(nM_, r.t);
    }

    // The tangent strips W: the column strips are filled last, so they hold
    // the corners.
    Point3 StripRow(int row, GridParameter c) const
    {
        if (c.index == 0 || c.index == M_)
            return StripColumn(c.index, RowIndex(row));
        const int inner = row == 0 ? 1 : L_ - 1;
        return Blend(Border(RowIndex(inner), ColIndex(0)) - Border(RowIndex(row), ColIndex(0)),
            Border(RowIndex(inner), ColIndex(M_)) - Border(RowIndex(row), ColIndex(M_)), c.t);
    }
    Point3 StripColumn(int col, GridParameter r) const
    {
        const int inner = col == 0 ? 1 : M_ - 1;
        return Blend(Border(RowIndex(0), ColIndex(inner)) - Border(RowIndex(0), ColIndex(col)),
            Border(RowIndex(L_), ColIndex(inner)) - Border(RowIndex(L_), ColIndex(col)), r.t);
    }

    // G0 .. G3 at u: the first and last net columns as Hermite curves, and
    // their v tangents blended without twist.
    std::array<Point3, 4> CornerCurves(double u) const
    {
        auto net = [&](int i, int j) { return e_.Net[i][j]; };
        return {
            Hermite(
                net(0, 0), net(1, 0) - net(0, 0), net(nL_ - 1, 0) - net(nL_, 0), net(nL_, 0), u),
            Blend(net(0, 1) - net(0, 0), net(nL_, 1) - net(nL_, 0), u),
            Blend(net(0, nM_ - 1) - net(0, nM_), net(nL_, nM_ - 1) - net(nL_, nM_), u),
            Hermite(net(0, nM_), net(1, nM_) - net(0, nM_), net(nL_ - 1, nM_) - net(nL_, nM_),
                net(nL_, nM_), u),
        };
    }

    struct Parts {
        Point3 a1, a2, cc;
        std::array<Point3, 4> corner;
    };

    Parts Blends(GridParameter r, GridParameter c) const
    {
        Parts parts;
        const Point3 top = r.index == 0 ? Border(r, c) : Final(RowIndex(0), c);
        parts.a1 = Hermite(top, StripRow(0, c), StripRow(L_, c), Border(RowIndex(L_), c), r.t);
        const Point3 left = c.index == 0 ? Border(r, c) : Final(r, ColIndex(0));
        parts.a2
            = Hermite(left, StripColumn(0, r), StripColumn(M_, r), Border(r, ColIndex(M_)), c.t);
        parts.corner = CornerCurves(r.t);
        parts.cc = e_.Hermit(parts.corner.data(), c.t, parts.cc);
        return parts;
    }

    Point3 Final(GridParameter r, GridParameter c) const
    {
        const Parts parts = Blends(r, c);
        return (parts.a1 + parts.a2) - parts.cc;
    }

    Point3 NetRowCurve(int row, double t) const
    {
        std::vector<Point3> work(e_.Net[row], e_.Net[row] + e_.NetCols);
        return DeCasteljau(work.data(), e_.NetCols, t);
    }
    Point3 NetColumnCurve(int col, double t) const
    {
        std::vector<Point3> work(e_.NetRows);
        for (int i = 0; i < e_.NetRows; ++i)
            work[i] = e_.Net[i][col];
        return DeCasteljau(work.data(), e_.NetRows, t);
    }

private:
    Point3 Hermite(
        const Point3& p0, const Point3& t0, const Point3& t1, const Point3& p1, double t) const
    {
        const Point3 points[4] = { p0, t0, t1, p1 };
        Point3 result;
        return e_.Hermit(points, t, result);
    }
    // End vectors blended with zero end tangents.
    Point3 Blend(const Point3& ea, const Point3& eb, double t) const
    {
        return Hermite(ea, Point3(), Point3(), eb, t);
    }

    const SurfaceEngine& e_;
    int L_, M_, nL_, nM_;
};

void CoonsConstruction(const SurfaceEngine& e, double u, double v, PointConstruction& c)
{
    const CoonsPoint coons(e);
    const GridParameter r = coons.Row(u);
    const GridParameter col = coons.Col(v);
    const CoonsPoint::Parts parts = coons.Blends(r, col);
    c.point = (parts.a1 + parts.a2) - parts.cc;
    c.blendU = parts.a1;
    c.blendV = parts.a2;
    c.cornerBlend = parts.cc;
    c.cornerCurves = parts.corner;
    c.borderPoints = { coons.NetColumnCurve(0, u), coons.NetColumnCurve(e.NetCols - 1, u),
        coons.NetRowCurve(0, v), coons.NetRowCurve(e.NetRows - 1, v) };
}

} // namespace

PointConstruction ConstructPoint(const SurfaceEngine& engine, SurfaceKind kind, double u, double v)
{
    PointConstruction c;
    c.kind = kind;
    c.u = u;
    c.v = v;
    switch (kind) {
    case kBezier:
        BezierConstruction(engine, u, v, c);
        break;
    case kTriangularBezier:
        TriangularConstruction(engine, u, v, c);
        break;
    case kCardinal:
        CardinalConstruction(engine, u, v, c);
        break;
    case kBetaSpline:
        BetaConstruction(engine, u, v, c);
        break;
    case kBSpline:
        BSplineConstruction(engine, u, v, c);
        break;
    case kCoons:
        CoonsConstruction(engine, u, v, c);
        break;
    case kNoSurface:
        break;
    }
    return c;
}

Point3 SurfacePointAt(const SurfaceEngine& engine, SurfaceKind kind, double u, double v)
{
    return ConstructPoint(engine, kind, u, v).point;
}

namespace {

// The step of the difference quotients: large enough that the float weights
// of the Cardinal and triangular schemes (about 1e-7 relative) do not swamp
// the quotient, small enough for three correct digits of a cubic's slope.
constexpr double kDifferenceStep = 1e-3;

// The derivative along one parameter t in [0, limit], from central
// differences where both neighbours lie inside, one-sided ones otherwise.
template <typename At> Point3 Derivative(At at, double t, double limit)
{
    const double h = kDifferenceStep;
    const double low = std::max(0.0, t - h);
    const double high = std::min(limit, t + h);
    if (high <= low)
        return Point3();
    return (1 / (high - low)) * (at(high) - at(low));
}

} // namespace

SurfaceFrame SurfaceFrameAt(const SurfaceEngine& engine, SurfaceKind kind, double u, double v)
{
    SurfaceFrame frame;
    frame.point = SurfacePointAt(engine, kind, u, v);
    if (kind != kTriangularBezier) {
        frame.du = Derivative([&](double t) { return SurfacePointAt(engine, kind, t, v); }, u, 1);
        frame.dv = Derivative([&](double t) { return SurfacePointAt(engine, kind, u, t); }, v, 1);
    } else {
        // The triangle keeps u + v <= 1: each parameter runs up to 1 minus the
        // other. At the corner where one cannot grow at all, the derivative
        // along the diagonal edge stands in (du - dv or dv - du), which gives
        // the same du x dv.
        frame.du
            = Derivative([&](double t) { return SurfacePointAt(engine, kind, t, v); }, u, 1 - v);
        frame.dv
            = Derivative([&](double t) { return SurfacePointAt(engine, kind, u, t); }, v, 1 - u);
        if (u + v >= 1 && v == 0)
            frame.dv = Derivative(
                [&](double t) { return SurfacePointAt(engine, kind, u - t, v + t); }, 0, 1);
        if (u + v >= 1 && u == 0)
            frame.du = Derivative(
                [&](double t) { return SurfacePointAt(engine, kind, u + t, v - t); }, 0, 1);
    }
    frame.normal = UnitCross(frame.du, frame.dv);
    return frame;
}

} // namespace surfaces
