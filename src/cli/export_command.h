#pragma once

#include "cli/export_options.h"

#include <iosfwd>

namespace surfaces {

// Builds the surface (BuildSurface), evaluates it and writes it, in
// options.format encoded by encode, to options.output or to out. Returns the exit
// status: 0, or 1 after a one-line message on err when the grids or the
// output cannot be written. A STEP or IGES file is followed by one line on
// err: "KIND: largest distance of the samples from the written surface: D".
int RunExport(
    const ExportOptions& options, std::ostream& out, std::ostream& err, SurfaceEncoder encode);

} // namespace surfaces
