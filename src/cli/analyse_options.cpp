/*
 * Builds the option table of the analyse command by appending its own two rows to the shared
 * surface options.
 */
#include "cli/analyse_options.h"

namespace surfaces {

namespace {

// The match is exact and case-sensitive: "json" is read, "JSON" gives nullopt.
std::optional<ReportFormat> ReadReportFormat(const std::string& text)
{
    if (text == "table")
        return ReportFormat::kTable;
    if (text == "json")
        return ReportFormat::kJson;
    return std::nullopt;
}

} // namespace

OptionTable<AnalyseOptions> AnalyseOptionTable()
{
    using O = AnalyseOptions;
    // The surface rows stay first, so they keep their row numbers: typed words are found by row,
    // and SurfaceOptionsProblem gets the words without the table.
    OptionTable<O> rows = Widen<O>(SurfaceOptionTable());
    rows.push_back(MakeOptionRow<O>(
        { "--format", "table|json", "Report format: table (default) or json" }, "table or json",
        ReadReportFormat, [](O & o) -> auto& { return o.format; }));
    rows.push_back(MakeOptionRow<O>(
        { "--output", "FILE",
            "Write FILE (atomically: all or nothing) instead of standard output" },
        "a file name", ReadFileName, [](O & o) -> auto& { return o.output; }));
    return rows;
}

} // namespace surfaces
