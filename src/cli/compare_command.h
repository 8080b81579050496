#pragma once

#include "cli/compare_options.h"

#include <iosfwd>

namespace surfaces {

// Builds the surface (BuildSurface) and the one of options.with over the same
// net, and writes the deviation of the first from the second's sample mesh
// (SchemeDeviation) as two lines, "max D" and "rms D", D with 17 significant
// digits. Samples beyond the other surface's edge are left out; when there
// are any, a line on err says how many. Returns the exit status: 0, or 1 after
// a one-line message on err when the grids or the output cannot be written.
int RunCompare(const CompareOptions& options, std::ostream& out, std::ostream& err);

} // namespace surfaces
