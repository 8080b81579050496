#pragma once

#include "geometry/point3.h"
#include "surfaces/surface_engine.h"
#include "surfaces/surface_kind.h"

#include <array>
#include <vector>

namespace surfaces {

// How one point of a surface is built from the net, step by step, for
// showing it: the levels of the de Casteljau or de Boor pyramid, the active
// points and weights of a span, the border curves of a Coons patch.
//
// The point is formed with the operations of the viewer's evaluator in their
// order, so at a grid parameter (u = row / (SampRows - 1), v = col /
// (SampCols - 1) exactly) it has the very bits of the sample there. Between
// the samples the same formulas are used with the parameter itself.
//
// Parameters: u along the first net index (rows, x), v along the second
// (columns, y), both in [0, 1]; for the triangular patch the barycentric u,
// v with w = 1 - u - v and u + v <= 1.

// One level of a pyramid.
//   Tensor (triangular false): rows x cols points, point (a, b) at a * cols + b,
//     a along u.
//   Triangular: the points (a, b) with a + b < side, side = rows = cols,
//     packed a ascending, then b ascending (TriangleIndex); side (side + 1) / 2
//     points: 21, 15, 10, 6, 3, 1.
struct ConstructionLevel {
    int rows = 0;
    int cols = 0;
    bool triangular = false;
    std::vector<Point3> points;

    const Point3& At(int a, int b) const;
};

// The position of (a, b), a + b < side, in a packed triangular level.
int TriangleIndex(int a, int b, int side);

struct PointConstruction {
    SurfaceKind kind = kNoSurface;
    double u = 0;
    double v = 0;
    // Triangular: the weights as the evaluator uses them (floats).
    float weightU = 0, weightV = 0, weightW = 0;

    Point3 point;

    // Bezier: 6 x 6 (the net) down to 1 x 1 (the point).
    // Triangular: 21, 15, 10, 6, 3, 1 points (level 0 the net's triangle).
    // B-spline: the 4 x 4 active points, then the de Boor points 3 x 3, 2 x 2,
    //   1 x 1 (the last equals the point up to rounding).
    // Cardinal, Beta-spline: one level, the span's 4 x 4 active points.
    // Coons: none.
    std::vector<ConstructionLevel> levels;

    // Cardinal, Beta-spline: the span (the evaluator's i, j: between net
    // rows i - 1 and i, columns j - 1 and j), its local parameters and the
    // four weights of each direction: the active point (k, l) weighs
    // weightsU[k] * weightsV[l]. B-spline: the basis values of the active
    // rows and columns, firstRow and firstCol their net indexes.
    int spanRow = 0, spanCol = 0;
    int firstRow = 0, firstCol = 0;
    double localU = 0, localV = 0;
    std::array<double, 4> weightsU {}, weightsV {};

    // B-spline: the knot intervals [knotU[0], knotU[1]) and [knotV[0],
    // knotV[1]) that hold the parameters (1 is taken as 0.9999999999, as the
    // evaluator does).
    std::array<double, 2> knotU {}, knotV {};

    // Coons: the border curves' points (Net column 0 and the last column at
    // u, Net row 0 and the last row at v), the corner term's curves G0..G3 at
    // u and their blend Cc at v, the two Hermite blends A1 (along u) and A2
    // (along v); point = (A1 + A2) - Cc.
    std::array<Point3, 4> borderPoints {};
    std::array<Point3, 4> cornerCurves {};
    Point3 blendU, blendV, cornerBlend;
};

// The construction of the point of kind at (u, v) on engine's net, with its
// sample grid's sizes and its tension and betas. The net must exist; u and v
// are taken as they are (the caller keeps them in the domain).
PointConstruction ConstructPoint(const SurfaceEngine& engine, SurfaceKind kind, double u, double v);

// The surface point of kind at (u, v): ConstructPoint(...).point.
Point3 SurfacePointAt(const SurfaceEngine& engine, SurfaceKind kind, double u, double v);

// The point with its partial derivatives along u and v (central differences
// of SurfacePointAt inside the domain, one-sided at its border) and the unit
// normal du x dv, (0, 0, 1) where that has no direction.
struct SurfaceFrame {
    Point3 point;
    Point3 du, dv;
    Point3 normal;
};
SurfaceFrame SurfaceFrameAt(const SurfaceEngine& engine, SurfaceKind kind, double u, double v);

} // namespace surfaces
