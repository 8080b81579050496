#pragma once

#include "cli/option_table.h"
#include "cli/surface_options.h"

namespace surfaces {

// One comparison: the surface (kind, net, parameters) and the kind it is
// measured against over the same net.
struct CompareOptions : SurfaceOptions {
    SurfaceKind with = kBezier;

    bool operator==(const CompareOptions&) const = default;
};

// The options of "surfaces compare": the surface options, then --with KIND
// (required).
OptionTable<CompareOptions> CompareOptionTable();

} // namespace surfaces
