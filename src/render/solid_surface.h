#pragma once

#include "geometry/point3.h"
#include "render/gl_api.h"
#include "surfaces/sample_layout.h"

namespace surfaces {

// Draws the samples of layout as filled, lit faces in the current colour:
// quads of the whole grid, or triangles of the triangular layout. With flatShading each face gets
// its own normal, else every sample its normal from the grid, so the shading types differ in the
// picture.
//
// The fixed state keeps polygons drawn as points; the faces are filled and
// that mode is restored afterwards. The normal is reset to GL's default
// (0, 0, 1), with which the control points and polygon are lit.
void DrawSolidSurface(
    GlApi& gl, const Point3* const* grid, const SampleLayout& layout, bool flatShading);

} // namespace surfaces
