#pragma once

#include "cli/option_table.h"
#include "cli/surface_options.h"

#include <optional>
#include <string>

namespace surfaces {

// How "surfaces analyse" prints its report.
enum class ReportFormat { kTable, kJson };

// One analyse request: the surface, and how and where to print the
// continuity report of its joint lines.
struct AnalyseOptions : SurfaceOptions {
    ReportFormat format = ReportFormat::kTable;
    std::optional<std::string> output; // none: standard output

    bool operator==(const AnalyseOptions&) const = default;
};

// The options of "surfaces analyse": the surface options, then
// --format table|json and --output FILE.
OptionTable<AnalyseOptions> AnalyseOptionTable();

} // namespace surfaces
