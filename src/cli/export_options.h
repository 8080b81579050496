#pragma once

#include "cli/option_table.h"
#include "cli/surface_options.h"
#include "io/surface_export.h"

#include <optional>
#include <string>

namespace surfaces {

// One export request: the surface, and where and how to write it.
struct ExportOptions : SurfaceOptions {
    ExportFormat format = ExportFormat::kCsv;
    // Whether --format was given; without it the extension of the output
    // file decides (EffectiveFormat).
    bool formatGiven = false;
    std::optional<std::string> output; // none: standard output
    // Each sample also gets its exact normal and curvatures (CSV columns
    // nx..k2, OBJ normals from the scheme's derivatives).
    bool analysis = false;

    bool operator==(const ExportOptions&) const = default;
};

// The format to write: --format when given, else the one the output file's
// extension names (out.stl, part.step), else format (CSV).
ExportFormat EffectiveFormat(const ExportOptions& options);

// The options of "surfaces export": the surface options, then
// --format, --output FILE and --analysis.
OptionTable<ExportOptions> ExportOptionTable();

} // namespace surfaces
