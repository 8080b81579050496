#pragma once

#include "render/gl_api.h"

namespace surfaces {

// Draws one throwaway frame of every drawing model (a Bezier surface of the
// default density with its control points and polygon; the solid one with
// smooth and with flat shading) into the back buffer, and clears it again
// without showing it. A software renderer such as Mesa's llvmpipe builds its
// code for each kind of primitive and state at its first use; done here at
// start-up, the user's first surface costs what every later one does.
//
// Leaves the GL state as a new context with the viewer's fixed state has it:
// colour (1, 1, 1, 1), point size 1, no line stipple, normal (0, 0, 1),
// smooth shading, line smoothing on, polygons as points, no client arrays,
// light 1 at GL's default (0, 0, 1, 0). The light's position is given back
// in the coordinates of the model-view matrix, which must therefore be the
// identity, as in a new context. Makes no buffer swap.
void WarmUpRenderer(GlApi& gl);

} // namespace surfaces
