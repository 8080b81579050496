#pragma once

#include "geometry/point3.h"
#include "surfaces/surface_engine.h"

#include <vector>

namespace surfaces {

// The lines where a surface's polynomial pieces meet, as polylines to draw:
// for every interior joint of the current kind (the net rows and columns of
// the span-wise schemes, the interior knots of the B-spline) the curve of
// constant u through the sample columns' parameters and the curve of
// constant v through the sample rows' ones, from the exact form; for the
// Coons patch, built from its border, its four border curves (the samples of
// the first and last row and column). None for the Bezier and triangular
// patches, or without grids.
std::vector<std::vector<Point3>> JointLines(const SurfaceEngine& engine);

} // namespace surfaces
