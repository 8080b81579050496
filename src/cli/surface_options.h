#pragma once

#include "cli/option_table.h"
#include "surfaces/parameter_rules.h"
#include "surfaces/surface_engine.h"

#include <cstdint>
#include <optional>

namespace surfaces {

// The surface a command-line command builds: the kind, the net's seed and
// the parameters, already replaced and narrowed as the viewer stores them.
// The defaults are the viewer's.
struct SurfaceOptions {
    SurfaceKind kind = kBezier;
    std::optional<std::uint32_t> seed; // none: seed from the clock
    int density = kDefaultDensity;
    float beta1 = kDefaultBeta1;
    float beta2 = kDefaultBeta2;
    float tension = kDefaultTension;

    bool operator==(const SurfaceOptions&) const = default;
};

// The options that choose the surface, shared by every command that builds
// one: --surface KIND (required), --seed N, --density D, --beta1 X,
// --beta2 X, --tension A, each converted with the viewer's rules.
OptionTable<SurfaceOptions> SurfaceOptionTable();

} // namespace surfaces
