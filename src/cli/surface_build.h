#pragma once

#include "cli/surface_options.h"

#include <iosfwd>

namespace surfaces {

// Builds the 6 x 6 net as the viewer does (seed, then CreateNet with the
// density) and sets the kind and the parameters; evaluating is left to the
// caller. Without a seed the clock seeds the net and "seed: N" goes to err, so
// the run can be repeated. Returns false after a one-line message on err when
// the grids cannot be allocated.
bool BuildSurface(SurfaceEngine& engine, const SurfaceOptions& options, std::ostream& err);

} // namespace surfaces
