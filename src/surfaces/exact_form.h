#pragma once

#include "geometry/point3.h"
#include "surfaces/surface_engine.h"

#include <string_view>
#include <vector>

namespace surfaces {

// The mathematical surface of an engine's kind and parameters as one
// tensor-product B-spline over [0, 1] x [0, 1], the form CAD files carry:
//
//   kind        degree  knots (distinct, multiplicity)        poles
//   bezier      5 x 5   0, 1 (6)                               the net
//   bspline     3 x 3   the clamped uniform knots of the net   the net
//   cardinal    3 x 3   k/5 (4 at the ends, 3 inside)          16 x 16: each span's Bezier net
//   beta        3 x 3   k/5 (4 at the ends, 3 inside)          16 x 16: each span's Bezier net
//   triangular  5 x 5   0, 1 (6)                               the patch through (s, t) -> (s,
//   (1-s) t) coons       5 x 5   0, 1 (6)                               the Bezier net of the blend
//
// The conversions are exact in real arithmetic (changes of polynomial basis,
// degree elevation, interpolation of a polynomial at as many points as it has
// coefficients); in double they are exact to a few units of rounding.
//
// Pole (i, j) is poles[i * polesV + j]; i runs along u (the first net index,
// sample rows), j along v. Sample (l, k) of the viewer lies at
// SampleParameters(engine, l, k).
struct BSplineForm {
    int degreeU = 0;
    int degreeV = 0;
    std::vector<double> knotsU, knotsV; // distinct, increasing, 0 .. 1
    std::vector<int> multsU, multsV; // multiplicity of each knot
    int polesU = 0;
    int polesV = 0;
    std::vector<Point3> poles;

    const Point3& Pole(int i, int j) const
    {
        return poles[static_cast<std::size_t>(i) * polesV + j];
    }
};

// The B-spline form of the engine's surface kind over its net and parameters.
// Needs a net (6 x 6) and a surface kind; the sample grid is read only for
// its size (the Coons blend depends on the sample spacing).
BSplineForm ExactForm(const SurfaceEngine& engine);

// The (u, v) of the form where the viewer's sample (l, k) lies. For the
// triangular patch that is s = l / (SampRows - 1), t = v / (1 - s) with
// v = k / (SampCols - 1) (t = 0 on the corner s = 1); elsewhere the sample's
// grid parameters l / (SampRows - 1), k / (SampCols - 1).
Point2 SampleParameters(const SurfaceEngine& engine, int l, int k);

// The form at (u, v) by de Boor's algorithm; u and v in [0, 1].
Point3 EvaluateForm(const BSplineForm& form, double u, double v);

// What the file says of how the form relates to the viewer's samples.
std::string_view ExactFormNote(SurfaceKind kind);

} // namespace surfaces
