#include "surfaces/plain_forms.h"
#include "surfaces/simd/aligned_doubles.h"
#include "surfaces/simd/double_lanes.h"
#include "surfaces/simd/vector_clones.h"
#include "surfaces/surface_engine.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

namespace surfaces {

namespace {

constexpr double kOneThird = 1.0 / 3;

// A straight line of points through a row-pointer grid: point k is
// grid[row + k * dRow][col + k * dCol].
struct GridLine {
    Point3** grid;
    int row, col;
    int dRow, dCol;

    Point3& operator[](int k) const { return grid[row + k * dRow][col + k * dCol]; }
};

GridLine RowOf(Point3** grid, int row)
{
    return { grid, row, 0, 0, 1 };
}
GridLine ColumnOf(Point3** grid, int col)
{
    return { grid, 0, col, 1, 0 };
}

double Parameter(int k, int last)
{
    return static_cast<double>(k) / last;
}

double Coordinate(const Point3& p, int c)
{
    return c == 0 ? p.x : c == 1 ? p.y : p.z;
}

// The Bezier control points of the Hermite segment {P0, T0, T1, P1}, as
// HermitePoint forms them: P0, P0 + T0/3, P1 - T1/3, P1.
void HermiteControls(
    const Point3& p0, const Point3& t0, const Point3& t1, const Point3& p1, Point3 b[4])
{
    b[0] = p0;
    b[1] = p0 + kOneThird * t0;
    b[2] = p1 - kOneThird * t1;
    b[3] = p1;
}

// The cubic de Casteljau of one coordinate of four control points at t: for
// r = 1..3 and q = 0..3-r, b[q] <- b[q] + t (b[q+1] - b[q]).
inline double CubicAt(double b0, double b1, double b2, double b3, double t)
{
    b0 = b0 + t * (b1 - b0);
    b1 = b1 + t * (b2 - b1);
    b2 = b2 + t * (b3 - b2);
    b0 = b0 + t * (b1 - b0);
    b1 = b1 + t * (b2 - b1);
    return b0 + t * (b1 - b0);
}

// The cubic Hermite segment {P0, T0, T1, P1} at t, as a Bezier cubic with the
// inner points P0 + T0/3 and P1 - T1/3, by de Casteljau. t = 0 gives P0 exactly.
Point3 HermitePoint(const Point3 points[4], double t)
{
    Point3 b[4];
    HermiteControls(points[0], points[1], points[2], points[3], b);
    return Point3(CubicAt(b[0].x, b[1].x, b[2].x, b[3].x, t),
        CubicAt(b[0].y, b[1].y, b[2].y, b[3].y, t), CubicAt(b[0].z, b[1].z, b[2].z, b[3].z, t));
}

Point3 HermitePoint(
    const Point3& p0, const Point3& t0, const Point3& t1, const Point3& p1, double t)
{
    const Point3 points[4] = { p0, t0, t1, p1 };
    return HermitePoint(points, t);
}

// The Bezier curve of control[0..degree] at t, by de Casteljau in work (at
// least degree + 1 points); the control points are copied afresh every call.
Point3 BezierPoint(const GridLine& control, int degree, double t, Point3* work)
{
    for (int k = 0; k <= degree; ++k)
        work[k] = control[k];
    for (int r = 0; r < degree; ++r)
        for (int q = 0; q < degree - r; ++q)
            work[q] = work[q] + t * (work[q + 1] - work[q]);
    return work[0];
}

// Samples the Bezier curve of control[0..degree] into target[0..last] at k / last.
void SampleBorderCurve(
    const GridLine& control, int degree, const GridLine& target, int last, Point3* work)
{
    for (int k = 0; k <= last; ++k)
        target[k] = BezierPoint(control, degree, Parameter(k, last), work);
}

// The end vectors of a border line of length last + 1, both running into the
// grid (inner minus border, not divided by the step), blended at p with zero
// end tangents.
Point3 BlendEndVectors(const GridLine& border, const GridLine& inner, int last, double p)
{
    return HermitePoint(inner[0] - border[0], Point3(), Point3(), inner[last] - border[last], p);
}

// Fills strip[0..last] with the blended end vectors of the border line.
void FillTangentStrip(
    const GridLine& strip, const GridLine& border, const GridLine& inner, int last)
{
    for (int k = 0; k <= last; ++k)
        strip[k] = BlendEndVectors(border, inner, last, Parameter(k, last));
}

// The Hermite curve of a net column at u: from its first to its last point,
// with the end differences into the net as tangents.
Point3 NetColumnCurve(const GridLine& column, int last, double u)
{
    return HermitePoint(
        column[0], column[1] - column[0], column[last - 1] - column[last], column[last], u);
}

// The tangent grid W of SampRows x SampCols zero points; only its first and
// last rows and columns are used.
class TangentGrid {
public:
    TangentGrid(int rows, int cols)
        : storage_(static_cast<std::size_t>(rows) * cols)
        , rows_(rows)
    {
        for (int r = 0; r < rows; ++r)
            rows_[r] = &storage_[static_cast<std::size_t>(r) * cols];
    }
    Point3** Rows() { return rows_.data(); }

private:
    std::vector<Point3> storage_;
    std::vector<Point3*> rows_;
};

// Stages 1 and 2: the four border curves into Samp, then the cross-border
// tangent strips into W. The column passes of each stage come last, so the
// corners hold the column values.
void SampleBorders(SurfaceEngine& e, Point3** W)
{
    const int L = e.SampRows - 1;
    const int M = e.SampCols - 1;
    const int nL = e.NetRows - 1;
    const int nM = e.NetCols - 1;
    std::vector<Point3> work(std::max(e.NetRows, e.NetCols));
    SampleBorderCurve(ColumnOf(e.Net, 0), nL, ColumnOf(e.Samp, 0), L, work.data());
    SampleBorderCurve(ColumnOf(e.Net, nM), nL, ColumnOf(e.Samp, M), L, work.data());
    SampleBorderCurve(RowOf(e.Net, 0), nM, RowOf(e.Samp, 0), M, work.data());
    SampleBorderCurve(RowOf(e.Net, nL), nM, RowOf(e.Samp, L), M, work.data());

    FillTangentStrip(RowOf(W, 0), RowOf(e.Samp, 0), RowOf(e.Samp, 1), M);
    FillTangentStrip(RowOf(W, L), RowOf(e.Samp, L), RowOf(e.Samp, L - 1), M);
    FillTangentStrip(ColumnOf(W, 0), ColumnOf(e.Samp, 0), ColumnOf(e.Samp, 1), L);
    FillTangentStrip(ColumnOf(W, M), ColumnOf(e.Samp, M), ColumnOf(e.Samp, M - 1), L);
}

// The corner term G0..G3 of a row at u, from the net alone: Hermite curves of
// the first and last net columns, and their v tangents blended without twist.
void CornerTerms(const NetData& data, double u, Point3 corner[4])
{
    const int nL = data.NetRows - 1;
    const int nM = data.NetCols - 1;
    corner[0] = NetColumnCurve(ColumnOf(data.Net, 0), nL, u);
    corner[1] = BlendEndVectors(ColumnOf(data.Net, 0), ColumnOf(data.Net, 1), nL, u);
    corner[2] = BlendEndVectors(ColumnOf(data.Net, nM), ColumnOf(data.Net, nM - 1), nL, u);
    corner[3] = NetColumnCurve(ColumnOf(data.Net, nM), nL, u);
}

// The steps k / last, k = 0 .. last, rounded up to whole lanes; the extra
// lanes evaluate at further steps and are never stored.
int PaddedSteps(int last)
{
    return (last + kDoubleLanes) / kDoubleLanes * kDoubleLanes;
}

// Parameter(first + lane, last) in every lane, by one vector division (a
// division is correctly rounded, lane by lane as one by one).
SURFACES_LANES_INLINE void StepLanes(DoubleLanes& t, int first, int last)
{
    DoubleLanes steps, lasts;
    for (int lane = 0; lane < kDoubleLanes; ++lane)
        steps[lane] = static_cast<double>(first + lane);
    FillLanes(lasts, static_cast<double>(last));
    t = steps / lasts;
}

// Parameter(k, last) for k = 0 .. PaddedSteps(last) + kDoubleLanes - 1, so
// that the loops load their steps instead of dividing at every step.
std::vector<double> StepTable(int last)
{
    std::vector<double> table((last + kDoubleLanes) / kDoubleLanes * kDoubleLanes + kDoubleLanes);
    for (std::size_t k = 0; k < table.size(); k += kDoubleLanes) {
        DoubleLanes t;
        StepLanes(t, static_cast<int>(k), last);
        StoreLanes(table.data() + k, t);
    }
    return table;
}

// CubicAt of every lane at its own t, the control points the same for all.
SURFACES_LANES_INLINE void CubicAtLanes(
    double b0, double b1, double b2, double b3, const DoubleLanes& t, DoubleLanes& result)
{
    DoubleLanes c0, c1, c2, c3;
    FillLanes(c0, b0);
    FillLanes(c1, b1);
    FillLanes(c2, b2);
    FillLanes(c3, b3);
    c0 = c0 + t * (c1 - c0);
    c1 = c1 + t * (c2 - c1);
    c2 = c2 + t * (c3 - c2);
    c0 = c0 + t * (c1 - c0);
    c1 = c1 + t * (c2 - c1);
    result = c0 + t * (c1 - c0);
}

// The grid's own order of doubles, x0 y0 z0 x1 | y1 z1 x2 y2 | z2 x3 y3 z3,
// split into three lanes holds four samples; lane group p of the samples
// j .. j + 3 starts at double 3 j + 4 p. Tables in this order let stage 3
// blend four samples in three vectors and store them with no shuffles.
constexpr int kGroupSamples = kDoubleLanes;
constexpr int kGroupVectors = 3;

// A value per coordinate, repeated as x y z x y z x y: its lanes at offset p
// (0, 1 or 2) are those of lane group p.
struct CoordinatePattern {
    alignas(64) double lanes[8];

    void Set(const Point3& p)
    {
        const DoubleLanes first = { p.x, p.y, p.z, p.x }, second = { p.y, p.z, p.x, p.y };
        StoreLanes(lanes, first);
        StoreLanes(lanes + kDoubleLanes, second);
    }
};

// A cubic of a row whose control points do not change along the row: its
// first three points and the differences of the first de Casteljau level,
// as CubicAt forms them, b[q + 1] - b[q].
struct RowCubic {
    CoordinatePattern b[3], d[3];

    void Set(const Point3 controls[4])
    {
        for (int q = 0; q < 3; ++q) {
            b[q].Set(controls[q]);
            d[q].Set(controls[q + 1] - controls[q]);
        }
    }
};

// CubicAt of lane group p of the cubic at t.
SURFACES_LANES_INLINE void RowCubicAt(
    const RowCubic& cubic, int p, const DoubleLanes& t, DoubleLanes& result)
{
    DoubleLanes c[3];
    for (int q = 0; q < 3; ++q) {
        DoubleLanes b, d;
        LoadLanes(b, cubic.b[q].lanes + p);
        LoadLanes(d, cubic.d[q].lanes + p);
        c[q] = b + t * d;
    }
    c[0] = c[0] + t * (c[1] - c[0]);
    c[1] = c[1] + t * (c[2] - c[1]);
    result = c[0] + t * (c[1] - c[0]);
}

// Lane group p of the samples j .. j + 3, as BlendRow describes it.
SURFACES_LANES_INLINE void BlendGroup(const double* const down[6], const double* steps,
    const RowCubic& across, const RowCubic& corner, const DoubleLanes& u, int j, int p,
    DoubleLanes& out)
{
    const int at = 3 * j + kDoubleLanes * p;
    DoubleLanes c0, c1, c2, d0, d1, d2, t, a2, cc;
    LoadLanes(c0, down[0] + at);
    LoadLanes(c1, down[1] + at);
    LoadLanes(c2, down[2] + at);
    LoadLanes(d0, down[3] + at);
    LoadLanes(d1, down[4] + at);
    LoadLanes(d2, down[5] + at);
    c0 = c0 + u * d0;
    c1 = c1 + u * d1;
    c2 = c2 + u * d2;
    c0 = c0 + u * (c1 - c0);
    c1 = c1 + u * (c2 - c1);
    const DoubleLanes a1 = c0 + u * (c1 - c0);
    LoadLanes(t, steps + at);
    RowCubicAt(across, p, t, a2);
    RowCubicAt(corner, p, t, cc);
    out = (a1 + a2) - cc;
}

// The tables of stage 3 in the grid's order, for the samples 0 .. count - 1
// of a row: the control points of the columns' A1 segments and the steps.
// They share one allocation, each placed so that the lane groups of the
// samples 1 + 4 g, which stage 3 loads, start on 32-byte boundaries.
class BlendTables {
public:
    static constexpr int kColumnTables = 6;
    static constexpr int kSteps = kColumnTables;

    explicit BlendTables(int count)
        : stride_((3 * count + kLead + 7) / 8 * 8)
        , storage_(static_cast<std::size_t>(stride_) * (kColumnTables + 1))
        , first_(storage_.data() + kLead)
    {
    }

    double* Table(int k) { return first_ + static_cast<std::ptrdiff_t>(stride_) * k; }

private:
    // Sample 1 starts 3 doubles in: 5 more doubles before a table bring it
    // to a multiple of 8.
    static constexpr int kLead = 5;
    int stride_;
    AlignedDoubles storage_;
    double* first_;
};

// HermiteControls(first[j], top[j], bottom[j], last[j]) of every column j
// < count and the differences of consecutive control points, into down as
// BlendRow reads them. A point operation is one double operation per
// coordinate, so the rows are handled as plain arrays of 3 count doubles,
// four at a time.
// Built for AVX2 where the processor has it (see vector_clones.h).
SURFACES_VECTOR_CLONES void ColumnControls(const Point3* first, const Point3* top,
    const Point3* bottom, const Point3* last, int count, double* const down[6])
{
    const auto* p0 = reinterpret_cast<const double*>(first);
    const auto* t0 = reinterpret_cast<const double*>(top);
    const auto* t1 = reinterpret_cast<const double*>(bottom);
    const auto* p1 = reinterpret_cast<const double*>(last);
    const int doubles = 3 * count;
    DoubleLanes third;
    FillLanes(third, kOneThird);
    int n = 0;
    for (; n + kDoubleLanes <= doubles; n += kDoubleLanes) {
        DoubleLanes b0, b3, tangent0, tangent1;
        LoadLanes(b0, p0 + n);
        LoadLanes(tangent0, t0 + n);
        LoadLanes(tangent1, t1 + n);
        LoadLanes(b3, p1 + n);
        const DoubleLanes b1 = b0 + third * tangent0;
        const DoubleLanes b2 = b3 - third * tangent1;
        StoreLanes(down[0] + n, b0);
        StoreLanes(down[1] + n, b1);
        StoreLanes(down[2] + n, b2);
        StoreLanes(down[3] + n, b1 - b0);
        StoreLanes(down[4] + n, b2 - b1);
        StoreLanes(down[5] + n, b3 - b2);
    }
    for (; n < doubles; ++n) {
        const double b0 = p0[n], b3 = p1[n];
        const double b1 = b0 + kOneThird * t0[n];
        const double b2 = b3 - kOneThird * t1[n];
        down[0][n] = b0;
        down[1][n] = b1;
        down[2][n] = b2;
        down[3][n] = b1 - b0;
        down[4][n] = b2 - b1;
        down[5][n] = b3 - b2;
    }
}

// The samples j = begin .. end - 1 of row i, stage 3, four at a time in the
// grid's order (so every lane is one coordinate of one sample):
//   a1 = the column's Hermite segment at u (down[0..2] at 3 j + c its first
//        three control points, down[3..5] the differences of the first level),
//   a2 = the row's Hermite segment (controls across) at v[j],
//   cc = the row's corner term (controls corner) at v[j],
//   target[j] = (a1 + a2) - cc.
// steps holds v[j] at 3 j + c. The tables reach at least three doubles past
// the group of end - 1; the lanes past end are computed and not stored.
// Built for AVX2 where the processor has it (see vector_clones.h).
SURFACES_VECTOR_CLONES void BlendRow(const double* const down[6], const double* steps,
    const RowCubic& across, const RowCubic& corner, double u, int begin, int end, Point3* target)
{
    const double* const columns[6] = { down[0], down[1], down[2], down[3], down[4], down[5] };
    DoubleLanes uLanes;
    FillLanes(uLanes, u);
    // The row as the plain array of coordinate triples it is (point3.h).
    auto* const grid = reinterpret_cast<double*>(target);
    int j = begin;
    for (; j + kGroupSamples <= end; j += kGroupSamples)
        for (int p = 0; p < kGroupVectors; ++p) {
            DoubleLanes out;
            BlendGroup(columns, steps, across, corner, uLanes, j, p, out);
            StoreLanes(grid + 3 * j + kDoubleLanes * p, out);
        }
    if (j < end) {
        double group[kGroupVectors * kDoubleLanes];
        for (int p = 0; p < kGroupVectors; ++p) {
            DoubleLanes out;
            BlendGroup(columns, steps, across, corner, uLanes, j, p, out);
            StoreLanes(group + kDoubleLanes * p, out);
        }
        for (int k = 0; j + k < end; ++k)
            target[j + k] = Point3(group[3 * k], group[3 * k + 1], group[3 * k + 2]);
    }
}

// The x, y and z arrays of a run of lanes, as SampleLanes holds them, but
// carved out of a LanePool, so that a call allocates them all at once.
struct CoordinateLanes {
    double* coordinates[3];

    double* operator[](int c) const { return coordinates[c]; }
};

class LanePool {
public:
    explicit LanePool(std::size_t doubles)
        : storage_(doubles)
    {
    }

    // Three arrays of count doubles, zero at first.
    CoordinateLanes Take(int count)
    {
        CoordinateLanes lanes;
        for (double*& coordinate : lanes.coordinates) {
            coordinate = storage_.data() + used_;
            used_ += static_cast<std::size_t>(count);
        }
        return lanes;
    }

private:
    std::vector<double> storage_;
    std::size_t used_ = 0;
};

// HermitePoint(points, k / last) for k = 0 .. last, four steps at a time:
// the Bezier controls once (they do not depend on the step), then the cubic
// of each coordinate; coordinate c of step k goes to out[c][k] (out holds
// PaddedSteps(last) lanes).
// Built for AVX2 where the processor has it (see vector_clones.h).
SURFACES_VECTOR_CLONES void HermiteAtSteps(
    const Point3 points[4], int last, const double* steps, const CoordinateLanes& out)
{
    Point3 b[4];
    HermiteControls(points[0], points[1], points[2], points[3], b);
    // The controls in every lane, once: filling them inside the loop costs
    // shuffles at every step.
    DoubleLanes controls[3][4];
    for (int c = 0; c < 3; ++c)
        for (int k = 0; k < 4; ++k)
            FillLanes(controls[c][k], Coordinate(b[k], c));
    double* const coordinates[3] = { out[0], out[1], out[2] };
    for (int k = 0; k <= last; k += kDoubleLanes) {
        DoubleLanes t;
        LoadLanes(t, steps + k);
        SURFACES_UNROLL
        for (int c = 0; c < 3; ++c) {
            DoubleLanes c0 = controls[c][0], c1 = controls[c][1], c2 = controls[c][2];
            c0 = c0 + t * (c1 - c0);
            c1 = c1 + t * (c2 - c1);
            c2 = c2 + t * (controls[c][3] - c2);
            c0 = c0 + t * (c1 - c0);
            c1 = c1 + t * (c2 - c1);
            StoreLanes(coordinates[c] + k, c0 + t * (c1 - c0));
        }
    }
}

// The viewer's net has six points per border; its border curves are
// evaluated with the points in registers.
constexpr int kBorderPoints = 6;

// BezierPoint(control, kBorderPoints - 1, k / last) for k = 0 .. last, four
// steps at a time with the six points of each coordinate in registers: the
// same steps in the same order. Coordinate c of step k goes to out[c][k].
// Built for AVX2 where the processor has it (see vector_clones.h).
SURFACES_VECTOR_CLONES void BorderAtSteps(
    const GridLine& control, int last, const double* steps, const CoordinateLanes& out)
{
    // The points in every lane, once: filling them inside the loop costs
    // shuffles at every step.
    DoubleLanes points[3][kBorderPoints];
    for (int n = 0; n < kBorderPoints; ++n)
        for (int c = 0; c < 3; ++c)
            FillLanes(points[c][n], Coordinate(control[n], c));
    double* const coordinates[3] = { out[0], out[1], out[2] };
    for (int k = 0; k <= last; k += kDoubleLanes) {
        DoubleLanes t;
        LoadLanes(t, steps + k);
        SURFACES_UNROLL
        for (int c = 0; c < 3; ++c) {
            DoubleLanes p[kBorderPoints];
            SURFACES_UNROLL
            for (int n = 0; n < kBorderPoints; ++n)
                p[n] = points[c][n];
            SURFACES_UNROLL
            for (int r = 0; r < kBorderPoints - 1; ++r)
                SURFACES_UNROLL
            for (int q = 0; q < kBorderPoints - 1 - r; ++q)
                p[q] = p[q] + t * (p[q + 1] - p[q]);
            StoreLanes(coordinates[c] + k, p[0]);
        }
    }
}

// Lanes 0 .. last of line as the points target[0 .. last].
void StoreLine(const CoordinateLanes& line, const GridLine& target, int last)
{
    for (int k = 0; k <= last; ++k)
        target[k] = Point3(line[0][k], line[1][k], line[2][k]);
}

// The four tangent strips of stage 2 (the only parts of W that are read):
// top[j] = W[0][j], bottom[j] = W[L][j], left[i] = W[i][0], right[i] = W[i][M].
struct TangentStrips {
    std::vector<Point3> top, bottom, left, right;

    TangentStrips(int rows, int cols)
        : top(cols)
        , bottom(cols)
        , left(rows)
        , right(rows)
    {
    }
};

GridLine LineOf(std::vector<Point3>& points, Point3*& row)
{
    row = points.data();
    return RowOf(&row, 0);
}

// Stages 1 and 2 as SampleBorders does them, in the same order, with the
// border curves (for the viewer's net) and the tangent strips evaluated four
// steps at a time (line holds PaddedSteps(max(L, M)) lanes).
void SampleBordersInLanes(SurfaceEngine& e, TangentStrips& W, const CoordinateLanes& line,
    const std::vector<double>& uSteps, const std::vector<double>& vSteps)
{
    const int L = e.SampRows - 1;
    const int M = e.SampCols - 1;
    const int nL = e.NetRows - 1;
    const int nM = e.NetCols - 1;
    std::vector<Point3> work(std::max(e.NetRows, e.NetCols));
    auto border = [&](const GridLine& control, int degree, const GridLine& target, int last) {
        if (degree != kBorderPoints - 1) {
            SampleBorderCurve(control, degree, target, last, work.data());
            return;
        }
        BorderAtSteps(control, last, (last == L ? uSteps : vSteps).data(), line);
        StoreLine(line, target, last);
    };
    border(ColumnOf(e.Net, 0), nL, ColumnOf(e.Samp, 0), L);
    border(ColumnOf(e.Net, nM), nL, ColumnOf(e.Samp, M), L);
    border(RowOf(e.Net, 0), nM, RowOf(e.Samp, 0), M);
    border(RowOf(e.Net, nL), nM, RowOf(e.Samp, L), M);

    // FillTangentStrip: the blended end vectors, whose Hermite points do not
    // depend on the step.
    auto strip
        = [&](const GridLine& target, const GridLine& side, const GridLine& inner, int last) {
              const Point3 points[4]
                  = { inner[0] - side[0], Point3(), Point3(), inner[last] - side[last] };
              HermiteAtSteps(points, last, (last == L ? uSteps : vSteps).data(), line);
              StoreLine(line, target, last);
          };
    Point3* rows[4];
    strip(LineOf(W.top, rows[0]), RowOf(e.Samp, 0), RowOf(e.Samp, 1), M);
    strip(LineOf(W.bottom, rows[1]), RowOf(e.Samp, L), RowOf(e.Samp, L - 1), M);
    strip(LineOf(W.left, rows[2]), ColumnOf(e.Samp, 0), ColumnOf(e.Samp, 1), L);
    strip(LineOf(W.right, rows[3]), ColumnOf(e.Samp, M), ColumnOf(e.Samp, M - 1), L);
    // In W the column strips, written last, hold the corners.
    W.top[0] = W.left[0];
    W.top[M] = W.right[0];
    W.bottom[0] = W.left[L];
    W.bottom[M] = W.right[L];
}

// CornerTerms at every row's u = i / L: corner k of row i is lane i of
// corners[k]. The Hermite points of each term come from the net alone.
void CornerTermsInLanes(
    const NetData& data, int L, const std::vector<double>& uSteps, const CoordinateLanes corners[4])
{
    const int nL = data.NetRows - 1;
    const int nM = data.NetCols - 1;
    const GridLine first = ColumnOf(data.Net, 0);
    const GridLine second = ColumnOf(data.Net, 1);
    const GridLine beforeLast = ColumnOf(data.Net, nM - 1);
    const GridLine lastColumn = ColumnOf(data.Net, nM);
    // NetColumnCurve and BlendEndVectors, as HermitePoint sees them.
    const Point3 points[4][4] = {
        { first[0], first[1] - first[0], first[nL - 1] - first[nL], first[nL] },
        { second[0] - first[0], Point3(), Point3(), second[nL] - first[nL] },
        { beforeLast[0] - lastColumn[0], Point3(), Point3(), beforeLast[nL] - lastColumn[nL] },
        { lastColumn[0], lastColumn[1] - lastColumn[0], lastColumn[nL - 1] - lastColumn[nL],
            lastColumn[nL] },
    };
    for (int k = 0; k < 4; ++k)
        HermiteAtSteps(points[k], L, uSteps.data(), corners[k]);
}

// The stage-1 inputs of every row's first sample, row i in lane i: the
// border samples Samp[i][0] (near) and Samp[i][M] (far) and the tangents
// W[i][0] (left) and W[i][M] (right).
struct FirstColumnInputs {
    CoordinateLanes near, far, left, right;
};

// CubicAt of every lane, each with its own control points.
SURFACES_LANES_INLINE void CubicOfLanes(const DoubleLanes& b0, const DoubleLanes& b1,
    const DoubleLanes& b2, const DoubleLanes& b3, const DoubleLanes& t, DoubleLanes& result)
{
    DoubleLanes c0 = b0 + t * (b1 - b0);
    DoubleLanes c1 = b1 + t * (b2 - b1);
    const DoubleLanes c2 = b2 + t * (b3 - b2);
    c0 = c0 + t * (c1 - c0);
    c1 = c1 + t * (c2 - c1);
    result = c0 + t * (c1 - c0);
}

// The first sample of the rows i = begin .. end - 1, four rows a vector:
//   (A1 of column 0 (controls column) at u = i / L
//    + A2 of row i (HermiteControls of near, left, right, far) at v0)
//   - Cc of row i (HermiteControls of corners[0..3]) at v0,
// into first[i]. The lanes past end are computed and not stored; the
// inputs hold whole vectors.
// Built for AVX2 where the processor has it (see vector_clones.h).
SURFACES_VECTOR_CLONES void FirstSamples(const Point3 column[4], const FirstColumnInputs& in,
    const CoordinateLanes corners[4], const double* uSteps, double v0, int begin, int end,
    Point3* first)
{
    DoubleLanes third, t;
    FillLanes(third, kOneThird);
    FillLanes(t, v0);
    for (int i = begin; i < end; i += kDoubleLanes) {
        DoubleLanes u;
        LoadLanes(u, uSteps + i);
        double out[3][kDoubleLanes];
        for (int c = 0; c < 3; ++c) {
            DoubleLanes a1, a2, cc, p0, p1, t0, t1, g0, g1, g2, g3;
            CubicAtLanes(Coordinate(column[0], c), Coordinate(column[1], c),
                Coordinate(column[2], c), Coordinate(column[3], c), u, a1);
            LoadLanes(p0, in.near[c] + i);
            LoadLanes(p1, in.far[c] + i);
            LoadLanes(t0, in.left[c] + i);
            LoadLanes(t1, in.right[c] + i);
            CubicOfLanes(p0, p0 + third * t0, p1 - third * t1, p1, t, a2);
            // Separate loads, not a loop into an array: the vectors stay in
            // registers.
            LoadLanes(g0, corners[0][c] + i);
            LoadLanes(g1, corners[1][c] + i);
            LoadLanes(g2, corners[2][c] + i);
            LoadLanes(g3, corners[3][c] + i);
            CubicOfLanes(g0, g0 + third * g1, g3 - third * g2, g3, t, cc);
            StoreLanes(out[c], (a1 + a2) - cc);
        }
        for (int lane = 0; lane < kDoubleLanes && i + lane < end; ++lane)
            first[i + lane] = Point3(out[0][lane], out[1][lane], out[2][lane]);
    }
}

} // namespace

Point3& SurfaceEngine::Hermit(const Point3 points[4], double t, Point3& result) const
{
    result = HermitePoint(points, t);
    return result;
}

//        v (columns, k / M) ->
//   u   Samp[0][0] ---- row 0: Bezier of Net row 0 ---- Samp[0][M]
//   |    |                                                  |
//   v   column 0: Bezier of Net column 0      column M: of Net column nM
//        |                                                  |
//       Samp[L][0] ---- row L: Bezier of Net row nL --- Samp[L][M]
//
// Stage 1 samples the four border curves, stage 2 blends cross-border end
// vectors along each border into W, stage 3 rewrites Samp in place with the
// Boolean sum (A1 + A2) - Cc, reading the border samples as they stand.
void CoonsPlain(SurfaceEngine& engine)
{
    const int L = engine.SampRows - 1;
    const int M = engine.SampCols - 1;

    TangentGrid tangents(engine.SampRows, engine.SampCols);
    Point3** W = tangents.Rows();
    SampleBorders(engine, W);

    for (int i = 0; i <= L; ++i) {
        const double u = Parameter(i, L);
        // The corner term depends on u only.
        Point3 corner[4];
        CornerTerms(engine, u, corner);
        for (int j = 0; j <= M; ++j) {
            const double v = Parameter(j, M);
            const Point3 a1
                = HermitePoint(engine.Samp[0][j], W[0][j], W[L][j], engine.Samp[L][j], u);
            const Point3 a2
                = HermitePoint(engine.Samp[i][0], W[i][0], W[i][M], engine.Samp[i][M], v);
            const Point3 cc = HermitePoint(corner, v);
            engine.Samp[i][j] = (a1 + a2) - cc;
        }
    }
}

// Stage 3 with the repeated work done once: the Hermite control points of
// every column's A1 segment (row 0 reads the stage-1 row 0, later rows the
// rewritten one), of the row's A2 segment (column 0 reads the stage-1
// Samp[i][0], later columns the rewritten one) and of the row's corner term;
// the other samples of a row are then blended four at a time, in three
// vectors that hold their coordinates in the grid's own order. The first
// samples of the rows are formed four rows at a time. Every read of Samp
// sees what the plain order shows it.
void SurfaceEngine::Coons()
{
    const int L = SampRows - 1;
    const int M = SampCols - 1;
    // The lane arrays: a border or strip line, the four corner terms and
    // the four inputs of the first samples. The first samples of the rows
    // 1 .. L are taken four rows a vector from row 1, so a row array reaches
    // a vector past PaddedSteps(L).
    const int rowLanes = PaddedSteps(L) + kDoubleLanes;
    LanePool pool(3 * (static_cast<std::size_t>(PaddedSteps(std::max(L, M))) + 8 * rowLanes));
    TangentStrips W(SampRows, SampCols);
    // The steps i / L and j / M.
    const std::vector<double> uSteps = StepTable(L), vSteps = StepTable(M);
    SampleBordersInLanes(*this, W, pool.Take(PaddedSteps(std::max(L, M))), uSteps, vSteps);
    const CoordinateLanes corners[4]
        = { pool.Take(rowLanes), pool.Take(rowLanes), pool.Take(rowLanes), pool.Take(rowLanes) };
    CornerTermsInLanes(*this, L, uSteps, corners);

    // The lanes past M are evaluated at further steps and dropped.
    const int lanes = M + 1 + kGroupSamples;
    BlendTables tables(lanes);
    std::vector<double> v(lanes);
    double* const steps = tables.Table(BlendTables::kSteps);
    for (int j = 0; j < lanes; ++j) {
        v[j] = vSteps[j];
        for (int c = 0; c < 3; ++c)
            steps[3 * j + c] = v[j];
    }
    // down[q][3 j + c], q < 3: coordinate c of control point q of column j's
    // A1 segment; down[3 + q]: of the difference of control points q + 1 and
    // q, which does not change from row to row.
    double* down[BlendTables::kColumnTables];
    for (int k = 0; k < BlendTables::kColumnTables; ++k)
        down[k] = tables.Table(k);
    auto setColumnControls
        = [&] { ColumnControls(Samp[0], W.top.data(), W.bottom.data(), Samp[L], M + 1, down); };
    setColumnControls();
    const double* columns[BlendTables::kColumnTables]
        = { down[0], down[1], down[2], down[3], down[4], down[5] };

    // The first sample of every row from the values the plain order reads
    // there: the stage-1 Samp[i][0] and Samp[i][M], and column 0's A1
    // segment, which for the rows after row 0 ends at the rewritten Samp[0][0].
    const FirstColumnInputs firstIn
        = { pool.Take(rowLanes), pool.Take(rowLanes), pool.Take(rowLanes), pool.Take(rowLanes) };
    for (int i = 0; i <= L; ++i)
        for (int c = 0; c < 3; ++c) {
            firstIn.near[c][i] = Coordinate(Samp[i][0], c);
            firstIn.far[c][i] = Coordinate(Samp[i][M], c);
            firstIn.left[c][i] = Coordinate(W.left[i], c);
            firstIn.right[c][i] = Coordinate(W.right[i], c);
        }
    std::vector<Point3> first(L + 1);
    auto firstSamples = [&](int begin, int end) {
        Point3 column[4];
        HermiteControls(Samp[0][0], W.top[0], W.bottom[0], Samp[L][0], column);
        FirstSamples(column, firstIn, corners, uSteps.data(), v[0], begin, end, first.data());
    };
    firstSamples(0, 1);

    for (int i = 0; i <= L; ++i) {
        const double u = uSteps[i];
        Point3 corner[4];
        for (int k = 0; k < 4; ++k)
            corner[k] = Point3(corners[k][0][i], corners[k][1][i], corners[k][2][i]);

        Point3 controls[4];
        RowCubic across, cornerCubic;
        HermiteControls(first[i], W.left[i], W.right[i], Samp[i][M], controls);
        across.Set(controls);
        HermiteControls(corner[0], corner[1], corner[2], corner[3], controls);
        cornerCubic.Set(controls);

        BlendRow(columns, steps, across, cornerCubic, u, 1, M + 1, Samp[i]);
        Samp[i][0] = first[i];
        if (i == 0) {
            setColumnControls();
            firstSamples(1, L + 1);
        }
    }
}

} // namespace surfaces
