#pragma once

#include "cli/option_table.h"
#include "cli/surface_options.h"

#include <string>

namespace surfaces {

// One "surfaces net" request: the net of a seed (or of a net file) with the
// surface options, written as a net file to output.
struct NetOptions : SurfaceOptions {
    std::string output;

    bool operator==(const NetOptions&) const = default;
};

// The options of "surfaces net": the surface options (--surface is
// optional: without it the file names no kind), then --output FILE
// (required).
OptionTable<NetOptions> NetOptionTable();

} // namespace surfaces
