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
    std::optional<std::string> output; // none: standard output
    // Each sample also gets its exact normal and curvatures (CSV columns
    // nx..k2, OBJ normals from the scheme's derivatives).
    bool analysis = false;

    bool operator==(const ExportOptions&) const = default;
};

// For a command without --format: the format the extension of the output
// file names (out.stl, part.step), if any; the format stays otherwise.
void TakeFormatFromOutput(ExportOptions& options);

// The options of "surfaces export": the surface options, then
// --format, --output FILE and --analysis.
OptionTable<ExportOptions> ExportOptionTable();

} // namespace surfaces
