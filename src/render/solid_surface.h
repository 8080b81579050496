#pragma once

#include "render/gl_api.h"
#include "surfaces/solid_mesh.h"

namespace surfaces {

// Draws the faces of mesh filled and lit in the current colour, quads or
// triangles, in one DrawArrays call from its vertex and normal arrays
// (BuildSolidMesh gives each corner its face's normal for flat shading, else
// its sample's, so the shading types differ in the picture).
//
// The fixed state keeps polygons drawn as points; the faces are filled and
// that mode is restored afterwards, as are the client arrays (off). The
// normal is reset to GL's default (0, 0, 1), with which the control points
// and polygon are lit.
void DrawSolidMesh(GlApi& gl, const SolidMesh& mesh);

} // namespace surfaces
