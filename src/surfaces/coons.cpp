#include "surfaces/surface_engine.h"

#include <algorithm>
#include <vector>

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

// The cubic Hermite segment {P0, T0, T1, P1} at t, as a Bezier cubic with the
// inner points P0 + T0/3 and P1 - T1/3, by de Casteljau. t = 0 gives P0 exactly.
Point3 HermitePoint(const Point3 points[4], double t)
{
    Point3 b[4] = { points[0], points[0] + kOneThird * points[1], points[3] - kOneThird * points[2],
        points[3] };
    for (int r = 1; r <= 3; ++r)
        for (int q = 0; q <= 3 - r; ++q)
            b[q] = b[q] + t * (b[q + 1] - b[q]);
    return b[0];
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
void SurfaceEngine::Coons()
{
    const int L = SampRows - 1;
    const int M = SampCols - 1;
    const int nL = NetRows - 1;
    const int nM = NetCols - 1;

    std::vector<Point3> work(std::max(NetRows, NetCols));
    std::vector<Point3> tangentStorage(static_cast<std::size_t>(SampRows) * SampCols);
    std::vector<Point3*> tangentRows(SampRows);
    for (int r = 0; r < SampRows; ++r)
        tangentRows[r] = &tangentStorage[static_cast<std::size_t>(r) * SampCols];
    Point3** W = tangentRows.data();

    SampleBorderCurve(ColumnOf(Net, 0), nL, ColumnOf(Samp, 0), L, work.data());
    SampleBorderCurve(ColumnOf(Net, nM), nL, ColumnOf(Samp, M), L, work.data());
    SampleBorderCurve(RowOf(Net, 0), nM, RowOf(Samp, 0), M, work.data());
    SampleBorderCurve(RowOf(Net, nL), nM, RowOf(Samp, L), M, work.data());

    // The column passes come last, so W's corners hold the column values.
    FillTangentStrip(RowOf(W, 0), RowOf(Samp, 0), RowOf(Samp, 1), M);
    FillTangentStrip(RowOf(W, L), RowOf(Samp, L), RowOf(Samp, L - 1), M);
    FillTangentStrip(ColumnOf(W, 0), ColumnOf(Samp, 0), ColumnOf(Samp, 1), L);
    FillTangentStrip(ColumnOf(W, M), ColumnOf(Samp, M), ColumnOf(Samp, M - 1), L);

    for (int i = 0; i <= L; ++i) {
        const double u = Parameter(i, L);
        // The corner term depends on u only: Hermite curves of the first and
        // last net columns, and their v tangents blended without twist.
        const Point3 corner[4] = {
            NetColumnCurve(ColumnOf(Net, 0), nL, u),
            BlendEndVectors(ColumnOf(Net, 0), ColumnOf(Net, 1), nL, u),
            BlendEndVectors(ColumnOf(Net, nM), ColumnOf(Net, nM - 1), nL, u),
            NetColumnCurve(ColumnOf(Net, nM), nL, u),
        };
        for (int j = 0; j <= M; ++j) {
            const double v = Parameter(j, M);
            const Point3 a1 = HermitePoint(Samp[0][j], W[0][j], W[L][j], Samp[L][j], u);
            const Point3 a2 = HermitePoint(Samp[i][0], W[i][0], W[i][M], Samp[i][M], v);
            const Point3 cc = HermitePoint(corner, v);
            Samp[i][j] = (a1 + a2) - cc;
        }
    }
}
