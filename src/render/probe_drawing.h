#pragma once

#include "render/gl_api.h"
#include "surfaces/point_construction.h"
#include "surfaces/surface_deviation.h"
#include "surfaces/surface_engine.h"

#include <array>

namespace surfaces {

// The drawings laid over the surface to show how a point is made and how two
// schemes differ. Each draws unlit and leaves lighting on, as the frame has it.

// The colour of level k of count levels of a construction: from orange-red
// (the net) fading to pale blue (the point).
std::array<GLfloat, 4> LevelColour(int k, int count);

// The construction of the point at (u, v) of surface's kind: its levels (the
// points of each, joined along their rows and columns, or their triangles'
// sides), for Coons the lines from the border curves' points through the
// point; then the point itself, its normal and a small square of its tangent
// plane, all over the surface (without the depth test). size is the
// length of the normal and the side of the square.
void DrawProbe(GlApi& gl, const SurfaceEngine& surface, double u, double v, double size = 0.3);

// Another scheme's samples (other's grid and layout) as a cyan wire.
void DrawComparedWire(GlApi& gl, const SurfaceEngine& other);

// The colour of a deviation d against the largest one: blue (0) through green
// to red (largest); grey for NaN (beyond the other surface's edge).
std::array<GLfloat, 4> DeviationColour(double d, double largest);

// The surface's faces again, each corner in the colour of its sample's
// deviation, drawn over the surface (the frame's depth test lets the later of
// two equal faces show).
void DrawDeviationColours(GlApi& gl, const SurfaceEngine& surface, const Deviation& deviation);

} // namespace surfaces
