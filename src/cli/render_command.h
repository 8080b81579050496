#pragma once

#include "cli/render_options.h"

#include <iosfwd>

namespace surfaces {

// Builds the surface (BuildSurface), draws it with the viewer's frame routine
// into an offscreen OpenGL context and writes the picture to options.output
// as a PNG, atomically. Returns the exit status: 0, or 1 after a one-line
// message on err when the grids, OpenGL or the file cannot be had.
int RunRender(const RenderOptions& options, std::ostream& err);

} // namespace surfaces
