#pragma once

#include "geometry/point3.h"
#include "render/gl_api.h"
#include "surfaces/sample_layout.h"

namespace surfaces {

// The vertices of a grid of points (the samples, or the control net) in the
// layout's shape, inside a primitive the caller has begun. grid[i][j] is
// element (i, j); i runs down the rows.

// Every element of the layout once, row by row, for GL_POINTS.
void GridPoints(GlApi& gl, const Point3* const* grid, const SampleLayout& layout);

// Every pair of horizontally or vertically adjacent elements of the layout
// once, for GL_LINES.
// Rectangular: the segments right and down from each inner (i, j), then the
// last column, then the last row.
// Triangular: column k outer, row r inner: the segment to the right, then the
// one from below.
void GridLines(GlApi& gl, const Point3* const* grid, const SampleLayout& layout);

} // namespace surfaces
