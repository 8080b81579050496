#pragma once

#include "cli/net_options.h"

#include <iosfwd>

namespace surfaces {

// Writes the net file of options: the net of the seed (from the clock, with
// "seed: N" on err, without one) or of --net, and the kind and parameters.
// Returns 0, or 1 after a one-line message on err when the file cannot be
// written.
int RunNet(const NetOptions& options, std::ostream& err);

} // namespace surfaces
