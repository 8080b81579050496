#include "surfaces/plain_forms.h"
#include "surfaces/simd/aligned_doubles.h"
#include "surfaces/simd/double_lanes.h"
#include "surfaces/simd/table_carver.h"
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

// The lanes of a line of steps k / last: PaddedSteps(last) and a vector more,
// so that loops that start a vector in (the first samples after row 0 are
// taken four rows a vector from row 1) stay inside.
int LineLanes(int last)
{
    return PaddedSteps(last) + kDoubleLanes;
}

// Parameter(k, last) for k = 0 .. LineLanes(last) - 1 into table, four
// steps by one vector division (a division is correctly rounded, lane by
// lane as one by one), so that the loops load their steps instead of
// dividing at every step.
SURFACES_VECTOR_CLONES void StepTable(int last, double* table)
{
    DoubleLanes lasts, first = { 0, 1, 2, 3 }, four;
    FillLanes(lasts, static_cast<double>(last));
    FillLanes(four, static_cast<double>(kDoubleLanes));
    for (int k = 0; k < LineLanes(last); k += kDoubleLanes) {
        StoreLanes(table + k, first / lasts);
        first = first + four;
    }
}

// The x, y and z arrays of a run of lanes, carved out of the one table of a
// call.
struct CoordinateLanes {
    double* coordinates[3];

    double* operator[](int c) const { return coordinates[c]; }
};

// The x, y and z arrays of count lanes each, the next ones of carve.
CoordinateLanes TakeLanes(TableCarver& carve, int count)
{
    return { { carve.Take(count), carve.Take(count), carve.Take(count) } };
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

// The grid's own order of doubles, x0 y0 z0 x1 | y1 z1 x2 y2 | z2 x3 y3 z3,
// split into three lanes holds four samples; lane group p of the samples
// j .. j + 3 starts at double 3 j + 4 p. Tables in this order let stage 3
// blend four samples in three vectors and store them with no shuffles.
constexpr int kGroupSamples = kDoubleLanes;
constexpr int kGroupVectors = 3;

// Points 0 .. count - 1 of line (x, y and z lanes) into target, an array of
// coordinate triples, four points at a time.
SURFACES_LANES_INLINE void StorePointsInline(const CoordinateLanes& line, int count, double* target)
{
    int k = 0;
    for (; k + kGroupSamples <= count; k += kGroupSamples) {
        DoubleLanes x, y, z;
        LoadLanes(x, line[0] + k);
        LoadLanes(y, line[1] + k);
        LoadLanes(z, line[2] + k);
        StoreFourPoints(target + 3 * k, x, y, z);
    }
    for (; k < count; ++k)
        for (int c = 0; c < 3; ++c)
            target[3 * k + c] = line[c][k];
}

// Built for AVX2 where the processor has it (see vector_clones.h).
SURFACES_VECTOR_CLONES void StorePoints(const CoordinateLanes& line, int count, Point3* target)
{
    // The points as the plain array of coordinate triples they are (point3.h).
    StorePointsInline(line, count, reinterpret_cast<double*>(target));
}

// steps[3 j + c] = v[j] for j < count (a multiple of four): the steps in the
// lane groups of the grid's order.
// Built for AVX2 where the processor has it (see vector_clones.h).
SURFACES_VECTOR_CLONES void StepPatterns(const double* v, int count, double* steps)
{
    for (int j = 0; j < count; j += kGroupSamples) {
        DoubleLanes t;
        LoadLanes(t, v + j);
        StoreLanes(steps + 3 * j, __builtin_shufflevector(t, t, 0, 0, 0, 1));
        StoreLanes(steps + 3 * j + kDoubleLanes, __builtin_shufflevector(t, t, 1, 1, 2, 2));
        StoreLanes(steps + 3 * j + 2 * kDoubleLanes, __builtin_shufflevector(t, t, 2, 3, 3, 3));
    }
}

// A cubic of a row whose control points do not change along the row: its
// first three points and the differences of the first de Casteljau level,
// as CubicAt forms them, b[q + 1] - b[q]. Each value v, in lanes as
// (x y z x), is kept as the run x y z x y z x (v stored at 0 and 3 doubles)
// in a cache line of its own, so that the four doubles from p on are v in
// lane group p (x y z x, y z x y, z x y z) with no shuffles: block q is
// b[q], block 3 + q the difference of b[q + 1] and b[q]. The cubics of a row
// lie side by side, the A2 segment's first.
struct RowPatterns {
    static constexpr int kBlock = 8;
    static constexpr int kDoubles = 6 * kBlock;
    alignas(64) double values[6][kBlock];
};
static_assert(sizeof(RowPatterns) == RowPatterns::kDoubles * sizeof(double));

// The value (x y z x) as the run of its lane-group patterns.
SURFACES_LANES_INLINE void SetPatterns(const DoubleLanes& xyzx, double* block)
{
    StoreLanes(block, xyzx);
    StoreLanes(block + 3, xyzx);
}

// HermiteControls of the points (x y z x) p0, t0, t1, p1 and the first-level
// differences into cubic, the same operations coordinate by coordinate.
SURFACES_LANES_INLINE void SetRowCubic(const DoubleLanes& p0, const DoubleLanes& t0,
    const DoubleLanes& t1, const DoubleLanes& p1, RowPatterns& cubic)
{
    DoubleLanes third;
    FillLanes(third, kOneThird);
    const DoubleLanes b1 = p0 + third * t0;
    const DoubleLanes b2 = p1 - third * t1;
    SetPatterns(p0, cubic.values[0]);
    SetPatterns(b1, cubic.values[1]);
    SetPatterns(b2, cubic.values[2]);
    SetPatterns(b1 - p0, cubic.values[3]);
    SetPatterns(b2 - b1, cubic.values[4]);
    SetPatterns(p1 - b2, cubic.values[5]);
}

// Lane i of the x, y and z arrays as (x y z x).
SURFACES_LANES_INLINE void PointLanes(const CoordinateLanes& line, int i, DoubleLanes& xyzx)
{
    const DoubleLanes point = { line[0][i], line[1][i], line[2][i], line[0][i] };
    xyzx = point;
}

// CubicAt of lane group p of the cubic at t.
SURFACES_LANES_INLINE void RowCubicAt(
    const double* cubic, int p, const DoubleLanes& t, DoubleLanes& result)
{
    DoubleLanes c[3];
    for (int q = 0; q < 3; ++q) {
        DoubleLanes b, d;
        LoadLanes(b, cubic + RowPatterns::kBlock * q + p);
        LoadLanes(d, cubic + RowPatterns::kBlock * (3 + q) + p);
        c[q] = b + t * d;
    }
    c[0] = c[0] + t * (c[1] - c[0]);
    c[1] = c[1] + t * (c[2] - c[1]);
    result = c[0] + t * (c[1] - c[0]);
}

// Lane group p of the samples j .. j + 3, as BlendRow describes it; cubics
// are the row's two (its A2 segment's, then its corner term's).
SURFACES_LANES_INLINE void BlendGroup(const double* const down[6], const double* steps,
    const RowPatterns cubics[2], const DoubleLanes& u, int j, int p, DoubleLanes& out)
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
    // Both cubics from one pointer, so that their blocks are loaded at fixed
    // offsets from it.
    const double* const row = cubics[0].values[0];
    RowCubicAt(row, p, t, a2);
    RowCubicAt(row + RowPatterns::kDoubles, p, t, cc);
    out = (a1 + a2) - cc;
}

// The tables of stage 3 in the grid's order, for the samples 0 .. count - 1
// of a row: the control points of the columns' A1 segments and the steps.
// Each is placed so that the lane groups of the samples 1 + 4 g, which stage
// 3 loads, start on 32-byte boundaries, in a block of Size(count) doubles
// that starts on a cache line.
class BlendTables {
public:
    static constexpr int kColumnTables = 6;
    static constexpr int kSteps = kColumnTables;

    BlendTables(int count, double* block)
        : stride_(Stride(count))
        , first_(block + kLead)
    {
    }

    static std::size_t Size(int count)
    {
        return static_cast<std::size_t>(Stride(count)) * (kColumnTables + 1);
    }
    double* Table(int k) const { return first_ + static_cast<std::ptrdiff_t>(stride_) * k; }

private:
    // Sample 1 starts 3 doubles in: 5 more doubles before a table bring it
    // to a multiple of 8.
    static constexpr int kLead = 5;
    static int Stride(int count) { return (3 * count + kLead + 7) / 8 * 8; }
    int stride_;
    double* first_;
};

// HermiteControls(first[j], top[j], bottom[j], last[j]) of every column j
// < count and the differences of consecutive control points, into down as
// BlendRow reads them. The inputs are arrays of coordinate triples; a point
// operation is one double operation per coordinate, so the rows are handled
// as plain arrays of 3 count doubles, four at a time.
SURFACES_LANES_INLINE void ColumnControlsInline(const double* p0, const double* t0,
    const double* t1, const double* p1, int count, double* const down[6])
{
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

// Built for AVX2 where the processor has it (see vector_clones.h).
SURFACES_VECTOR_CLONES void ColumnControls(const double* p0, const double* t0, const double* t1,
    const double* p1, int count, double* const down[6])
{
    ColumnControlsInline(p0, t0, t1, p1, count, down);
}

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

// Lane k of line as a point.
Point3 LanePoint(const CoordinateLanes& line, int k)
{
    return Point3(line[0][k], line[1][k], line[2][k]);
}

void SetLanePoint(const CoordinateLanes& line, int k, const Point3& p)
{
    for (int c = 0; c < 3; ++c)
        line[c][k] = Coordinate(p, c);
}

// What stages 1 and 2 leave for stage 3, as the plain order reads it there.
// Column lines hold LineLanes(L) lanes, one per row; near[i] and far[i] are
// Samp[i][0] and Samp[i][M] (the corners the row curves, which the plain
// order samples last), left[i] and right[i] are W[i][0] and W[i][M]. The
// border rows 0 and L are in Samp; top[j] and bottom[j], W[0][j] and W[L][j]
// (the corners those of the column strips, which the plain order fills
// last), are arrays of M + 1 coordinate triples.
struct BorderLines {
    CoordinateLanes near, far, left, right;
    double *top, *bottom;
};

// Stages 1 and 2 as SampleBorders does them, with the border curves (for the
// viewer's net) and the tangent strips evaluated four steps at a time; line
// holds PaddedSteps(max(L, M)) lanes.
void SampleBordersInLanes(SurfaceEngine& e, const BorderLines& out, const CoordinateLanes& line,
    const double* uSteps, const double* vSteps)
{
    const int L = e.SampRows - 1;
    const int M = e.SampCols - 1;
    const int nL = e.NetRows - 1;
    const int nM = e.NetCols - 1;
    std::vector<Point3> work;
    auto border = [&](const GridLine& control, int degree, const CoordinateLanes& target, int last,
                      const double* steps) {
        if (degree == kBorderPoints - 1) {
            BorderAtSteps(control, last, steps, target);
            return;
        }
        work.resize(static_cast<std::size_t>(degree) + 1);
        for (int k = 0; k <= last; ++k)
            SetLanePoint(target, k, BezierPoint(control, degree, Parameter(k, last), work.data()));
    };
    border(ColumnOf(e.Net, 0), nL, out.near, L, uSteps);
    border(ColumnOf(e.Net, nM), nL, out.far, L, uSteps);
    border(RowOf(e.Net, 0), nM, line, M, vSteps);
    StorePoints(line, M + 1, e.Samp[0]);
    border(RowOf(e.Net, nL), nM, line, M, vSteps);
    StorePoints(line, M + 1, e.Samp[L]);
    // The row curves, sampled last, hold the corners.
    SetLanePoint(out.near, 0, e.Samp[0][0]);
    SetLanePoint(out.near, L, e.Samp[L][0]);
    SetLanePoint(out.far, 0, e.Samp[0][M]);
    SetLanePoint(out.far, L, e.Samp[L][M]);

    // FillTangentStrip: the blended end vectors, whose Hermite points do not
    // depend on the step.
    const Point3 zero;
    const Point3 top[4] = { LanePoint(out.near, 1) - LanePoint(out.near, 0), zero, zero,
        LanePoint(out.far, 1) - LanePoint(out.far, 0) };
    HermiteAtSteps(top, M, vSteps, line);
    StorePoints(line, M + 1, reinterpret_cast<Point3*>(out.top));
    const Point3 bottom[4] = { LanePoint(out.near, L - 1) - LanePoint(out.near, L), zero, zero,
        LanePoint(out.far, L - 1) - LanePoint(out.far, L) };
    HermiteAtSteps(bottom, M, vSteps, line);
    StorePoints(line, M + 1, reinterpret_cast<Point3*>(out.bottom));
    const Point3 left[4] = { e.Samp[0][1] - e.Samp[0][0], zero, zero, e.Samp[L][1] - e.Samp[L][0] };
    HermiteAtSteps(left, L, uSteps, out.left);
    const Point3 right[4]
        = { e.Samp[0][M - 1] - e.Samp[0][M], zero, zero, e.Samp[L][M - 1] - e.Samp[L][M] };
    HermiteAtSteps(right, L, uSteps, out.right);
    // In W the column strips, written last, hold the corners.
    for (int c = 0; c < 3; ++c) {
        out.top[c] = out.left[c][0];
        out.top[3 * M + c] = out.right[c][0];
        out.bottom[c] = out.left[c][L];
        out.bottom[3 * M + c] = out.right[c][L];
    }
}

// CornerTerms at every row's u = i / L: corner k of row i is lane i of
// corners[k]. The Hermite points of each term come from the net alone.
void CornerTermsInLanes(
    const NetData& data, int L, const double* uSteps, const CoordinateLanes corners[4])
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
        HermiteAtSteps(points[k], L, uSteps, corners[k]);
}

// The first sample of the rows i = begin .. end - 1, four rows a vector:
//   (A1 of column 0 (controls column) at u = i / L
//    + A2 of row i (HermiteControls of near, left, right, far) at v0)
//   - Cc of row i (HermiteControls of corners[0..3]) at v0,
// into lane i of first. The lanes past end are computed and stored too (the
// arrays hold whole vectors); a later call overwrites those it owns.
// Built for AVX2 where the processor has it (see vector_clones.h).
SURFACES_VECTOR_CLONES void FirstSamples(const Point3 column[4], const BorderLines& in,
    const CoordinateLanes corners[4], const double* uSteps, double v0, int begin, int end,
    const CoordinateLanes& first)
{
    DoubleLanes third, t;
    FillLanes(third, kOneThird);
    FillLanes(t, v0);
    for (int i = begin; i < end; i += kDoubleLanes) {
        DoubleLanes u;
        LoadLanes(u, uSteps + i);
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
            StoreLanes(first[c] + i, (a1 + a2) - cc);
        }
    }
}

// The full groups of BlendRows' row from sample j to before end; the tables
// and the row do not overlap, which lets the compiler interleave the groups.
SURFACES_LANES_INLINE void BlendGroups(const double* __restrict c0, const double* __restrict c1,
    const double* __restrict c2, const double* __restrict d0, const double* __restrict d1,
    const double* __restrict d2, const double* __restrict steps, const RowPatterns cubics[2],
    const DoubleLanes& u, int j, int end, double* __restrict grid)
{
    const double* const columns[6] = { c0, c1, c2, d0, d1, d2 };
    for (; j + kGroupSamples <= end; j += kGroupSamples)
        for (int p = 0; p < kGroupVectors; ++p) {
            DoubleLanes out;
            BlendGroup(columns, steps, cubics, u, j, p, out);
            StoreLanes(grid + 3 * j + kDoubleLanes * p, out);
        }
}

// BlendGroups of two rows a and b at once: the two rows read the same column
// tables and steps at the same places, and their chains are independent, so
// the processor runs them side by side.
SURFACES_LANES_INLINE void BlendGroupPairs(const double* __restrict c0, const double* __restrict c1,
    const double* __restrict c2, const double* __restrict d0, const double* __restrict d1,
    const double* __restrict d2, const double* __restrict steps, const RowPatterns pair[2][2],
    const DoubleLanes& uA, double* __restrict gridA, const DoubleLanes& uB,
    double* __restrict gridB, int j, int end)
{
    const double* const columns[6] = { c0, c1, c2, d0, d1, d2 };
    for (; j + kGroupSamples <= end; j += kGroupSamples)
        for (int p = 0; p < kGroupVectors; ++p) {
            DoubleLanes outA, outB;
            BlendGroup(columns, steps, pair[0], uA, j, p, outA);
            BlendGroup(columns, steps, pair[1], uB, j, p, outB);
            StoreLanes(gridA + 3 * j + kDoubleLanes * p, outA);
            StoreLanes(gridB + 3 * j + kDoubleLanes * p, outB);
        }
}

// What stage 3 reads besides the grid: the column tables and steps of
// BlendRow, the first samples and, per row, the inputs of its two cubics.
struct BlendInputs {
    double* down[BlendTables::kColumnTables];
    const double* steps;
    const double* uSteps;
    CoordinateLanes first;
    const BorderLines* borders;
    const CoordinateLanes* corners;
};

// Stage 3, row 0 first and then two rows at a time (BlendGroupPairs): the
// row's two cubics (its A2 segment from its first sample, W[i][0], W[i][M]
// and the stage-1 Samp[i][M]; its corner term) in the lane-group patterns,
// then the samples j = 1 .. M four at a time in the grid's order (so every
// lane is one coordinate of one sample):
//   a1 = the column's Hermite segment at u (down[0..2] at 3 j + c its first
//        three control points, down[3..5] the differences of the first level),
//   a2 = the row's Hermite segment at v[j],
//   cc = the row's corner term at v[j],
//   Samp[i][j] = (a1 + a2) - cc,
// and last the row's first sample. After row 0 the column tables are formed
// again from the rewritten row 0, which later rows read. steps holds v[j] at
// 3 j + c; the tables reach at least three doubles past the group of M, and
// the lanes past M are computed and not stored.
// Built for AVX2 where the processor has it (see vector_clones.h).
SURFACES_VECTOR_CLONES void BlendRows(SurfaceEngine& e, const BlendInputs& in)
{
    const int L = e.SampRows - 1;
    const int M = e.SampCols - 1;
    const int end = M + 1;
    const double* const columns[6]
        = { in.down[0], in.down[1], in.down[2], in.down[3], in.down[4], in.down[5] };
    const BorderLines& borders = *in.borders;
    // The row's two cubics: row[0] its A2 segment, row[1] its corner term.
    auto setRow = [&](int i, RowPatterns row[2]) {
        DoubleLanes p0, t0, t1, p1;
        PointLanes(in.first, i, p0);
        PointLanes(borders.left, i, t0);
        PointLanes(borders.right, i, t1);
        PointLanes(borders.far, i, p1);
        SetRowCubic(p0, t0, t1, p1, row[0]);
        PointLanes(in.corners[0], i, p0);
        PointLanes(in.corners[1], i, t0);
        PointLanes(in.corners[2], i, t1);
        PointLanes(in.corners[3], i, p1);
        SetRowCubic(p0, t0, t1, p1, row[1]);
    };
    auto tail = [&](int i, int j, const RowPatterns cubics[2], const DoubleLanes& u) {
        Point3* const target = e.Samp[i];
        if (j < end) {
            // Only the vectors that hold the samples left: one for a single
            // sample, which the viewer's grids leave at the end of a row.
            const int left = end - j;
            const int vectors = (3 * left + kDoubleLanes - 1) / kDoubleLanes;
            double group[kGroupVectors * kDoubleLanes];
            for (int p = 0; p < vectors; ++p) {
                DoubleLanes out;
                BlendGroup(columns, in.steps, cubics, u, j, p, out);
                StoreLanes(group + kDoubleLanes * p, out);
            }
            for (int k = 0; k < left; ++k)
                target[j + k] = Point3(group[3 * k], group[3 * k + 1], group[3 * k + 2]);
        }
    };
    // The samples after the row's last full group: blended first, so that
    // their chains run beside the groups' instead of after them.
    const int groupsEnd = 1 + (end - 1) / kGroupSamples * kGroupSamples;
    // Row i alone, from its two cubics (inlined: a lambda called out of line
    // would be built for the baseline processor, not for the clone around it).
    auto blendRow = [&](int i, const RowPatterns cubics[2]) __attribute__((always_inline))
    {
        DoubleLanes u;
        FillLanes(u, in.uSteps[i]);
        tail(i, groupsEnd, cubics, u);
        BlendGroups(columns[0], columns[1], columns[2], columns[3], columns[4], columns[5],
            in.steps, cubics, u, 1, end, reinterpret_cast<double*>(e.Samp[i]));
        e.Samp[i][0] = LanePoint(in.first, i);
    };
    {
        RowPatterns cubics[2];
        setRow(0, cubics);
        blendRow(0, cubics);
        ColumnControlsInline(reinterpret_cast<const double*>(e.Samp[0]), borders.top,
            borders.bottom, reinterpret_cast<const double*>(e.Samp[L]), M + 1, in.down);
    }
    // The rows after row 0 two at a time; the cubics of a pair are formed
    // while the pair before it is blended, pairs alternating between two
    // sets (pairs[k][0] the first row's, pairs[k][1] the second's).
    RowPatterns pairs[2][2][2];
    int i = 1;
    auto setPair = [&](int first, RowPatterns pair[2][2]) {
        for (int r = 0; r < 2 && first + r <= L; ++r)
            setRow(first + r, pair[r]);
    };
    setPair(i, pairs[0]);
    for (int k = 0; i + 1 <= L; i += 2, k ^= 1) {
        setPair(i + 2, pairs[k ^ 1]);
        const RowPatterns(&pair)[2][2] = pairs[k];
        DoubleLanes uA, uB;
        FillLanes(uA, in.uSteps[i]);
        FillLanes(uB, in.uSteps[i + 1]);
        tail(i, groupsEnd, pair[0], uA);
        tail(i + 1, groupsEnd, pair[1], uB);
        BlendGroupPairs(columns[0], columns[1], columns[2], columns[3], columns[4], columns[5],
            in.steps, pair, uA, reinterpret_cast<double*>(e.Samp[i]), uB,
            reinterpret_cast<double*>(e.Samp[i + 1]), 1, end);
        e.Samp[i][0] = LanePoint(in.first, i);
        e.Samp[i + 1][0] = LanePoint(in.first, i + 1);
        if (i + 2 == L) // the last row alone, its cubics formed with the pair
            blendRow(L, pairs[k ^ 1][0]);
    }
    if (L == 1)
        blendRow(1, pairs[0][0]);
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
// samples of the rows are formed four rows at a time, before the blend: they
// read only the borders and, after row 0, the first sample of row 0. Every
// read of Samp sees what the plain order shows it.
void SurfaceEngine::Coons()
{
    const int L = SampRows - 1;
    const int M = SampCols - 1;
    // The lanes past M are evaluated at further steps and dropped; the
    // blend tables hold whole lane groups.
    const int lanes = LineLanes(M);
    const int rowLanes = LineLanes(L);
    const int lineLanes = PaddedSteps(std::max(L, M));
    // Everything in one table: the blend tables first (they need its
    // alignment), then the steps, the border and strip lines, the corner
    // terms and the first samples.
    const std::size_t points = 3 * static_cast<std::size_t>(M + 1);
    const std::size_t size = BlendTables::Size(lanes) + TableCarver::Size(rowLanes)
        + TableCarver::Size(lanes) + 3 * TableCarver::Size(lineLanes)
        + 9 * 3 * TableCarver::Size(rowLanes) + 2 * TableCarver::Size(points);
    AlignedDoubles storage(size);
    const BlendTables tables(lanes, storage.data());
    TableCarver carve(storage.data() + BlendTables::Size(lanes));
    double* const uSteps = carve.Take(rowLanes);
    double* const vSteps = carve.Take(lanes);
    StepTable(L, uSteps);
    StepTable(M, vSteps);
    const CoordinateLanes line = TakeLanes(carve, lineLanes);
    BorderLines borders;
    borders.near = TakeLanes(carve, rowLanes);
    borders.far = TakeLanes(carve, rowLanes);
    borders.left = TakeLanes(carve, rowLanes);
    borders.right = TakeLanes(carve, rowLanes);
    borders.top = carve.Take(points);
    borders.bottom = carve.Take(points);
    SampleBordersInLanes(*this, borders, line, uSteps, vSteps);
    const CoordinateLanes corners[4] = { TakeLanes(carve, rowLanes), TakeLanes(carve, rowLanes),
        TakeLanes(carve, rowLanes), TakeLanes(carve, rowLanes) };
    CornerTermsInLanes(*this, L, uSteps, corners);

    BlendInputs in;
    for (int k = 0; k < BlendTables::kColumnTables; ++k)
        in.down[k] = tables.Table(k);
    double* const steps = tables.Table(BlendTables::kSteps);
    StepPatterns(vSteps, lanes, steps);
    in.steps = steps;
    in.uSteps = uSteps;
    in.borders = &borders;
    in.corners = corners;
    ColumnControls(reinterpret_cast<const double*>(Samp[0]), borders.top, borders.bottom,
        reinterpret_cast<const double*>(Samp[L]), M + 1, in.down);

    // The first sample of every row from the values the plain order reads
    // there: the stage-1 Samp[i][0] and Samp[i][M], and column 0's A1
    // segment, which for the rows after row 0 starts at the rewritten
    // Samp[0][0], the first sample of row 0.
    in.first = TakeLanes(carve, rowLanes);
    const Point3 top0(borders.top[0], borders.top[1], borders.top[2]);
    const Point3 bottom0(borders.bottom[0], borders.bottom[1], borders.bottom[2]);
    Point3 column[4];
    HermiteControls(Samp[0][0], top0, bottom0, Samp[L][0], column);
    FirstSamples(column, borders, corners, uSteps, vSteps[0], 0, 1, in.first);
    HermiteControls(LanePoint(in.first, 0), top0, bottom0, Samp[L][0], column);
    FirstSamples(column, borders, corners, uSteps, vSteps[0], 1, L + 1, in.first);

    BlendRows(*this, in);
}

} // namespace surfaces
