#pragma once

#include "cli/analyse_options.h"

#include <iosfwd>

namespace surfaces {

// Builds the surface (BuildSurface) and prints the continuity report of its
// interior joint lines to options.output or to out. Returns the exit status:
// 0, or 1 after a one-line message on err when the grids or the output
// cannot be written.
int RunAnalyse(const AnalyseOptions& options, std::ostream& out, std::ostream& err);

} // namespace surfaces
