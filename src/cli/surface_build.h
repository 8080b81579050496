#pragma once

#include "cli/surface_options.h"

#include <iosfwd>

namespace surfaces {

// Builds the 6 x 6 net as the viewer does (the net of the seed, or the net
// of the file) and sets the kind and the parameters, through the command
// layer; evaluating is left to the caller. Without a seed or a net the clock
// seeds the net and "seed: N" goes to err, so the run can be repeated. Returns false after a
// one-line message on err when the grids cannot be allocated.
bool BuildSurface(SurfaceEngine& engine, const SurfaceOptions& options, std::ostream& err);

// The state the options describe: the net of the file, or of the seed (the
// clock's without one, with "seed: N" on err), with the kind and parameters.
SurfaceState SurfaceStateOf(const SurfaceOptions& options, std::ostream& err);

} // namespace surfaces
