#pragma once

#include "app/cli/surface_export.h"
#include "surfaces/parameter_rules.h"
#include "surfaces/surface_engine.h"

#include <cstdint>
#include <optional>
#include <string>

// One export request, with the parameters already replaced and narrowed as
// the viewer stores them. The defaults are the viewer's.
struct ExportOptions {
    SurfaceKind kind = kBezier;
    std::optional<std::uint32_t> seed; // none: seed from the clock
    int density = kDefaultDensity;
    float beta1 = 1.0f;
    float beta2 = 0.0f;
    float tension = 0.5f;
    ExportFormat format = ExportFormat::kCsv;
    std::optional<std::string> output; // none: standard output

    bool operator==(const ExportOptions&) const = default;
};
