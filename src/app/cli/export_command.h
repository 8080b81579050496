#pragma once

#include "app/cli/export_options.h"

#include <iosfwd>

// Builds the 6 x 6 net as the viewer does (seed, then CreateNet with the
// density), evaluates the surface and writes it to options.output or to out.
// Without a seed the clock seeds the net and "seed: N" goes to err, so the
// run can be repeated. Returns the exit status: 0, or 1 after a one-line
// message on err when the grids or the output cannot be written.
int RunExport(const ExportOptions& options, std::ostream& out, std::ostream& err);
