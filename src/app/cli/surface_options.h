#pragma once

#include "surfaces/parameter_rules.h"
#include "surfaces/surface_engine.h"

#include <cstdint>
#include <optional>

// The surface a command-line command builds: the kind, the net's seed and
// the parameters, already replaced and narrowed as the viewer stores them.
// The defaults are the viewer's.
struct SurfaceOptions {
    SurfaceKind kind = kBezier;
    std::optional<std::uint32_t> seed; // none: seed from the clock
    int density = kDefaultDensity;
    float beta1 = 1.0f;
    float beta2 = 0.0f;
    float tension = 0.5f;

    bool operator==(const SurfaceOptions&) const = default;
};
