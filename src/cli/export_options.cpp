/*
 * Builds the export command's option table and derives the format from the output's file name when
 * asked. The format names in the help and in the bad-value message come from kExportFormats, so a
 * format added there appears in both.
 */
#include "cli/export_options.h"

#include "support/named_rows.h"

namespace surfaces {

namespace {

std::optional<ExportFormat> ReadFormat(const std::string& text)
{
    return ExportFormatFromName(text);
}

} // namespace

// Overwrites the format, so call it only when --format was not given. Without an output file, or
// with an extension that names no format, the current value stays.
void TakeFormatFromOutput(ExportOptions& options)
{
    if (options.output)
        options.format = ExportFormatFromPath(*options.output).value_or(options.format);
}

OptionTable<ExportOptions> ExportOptionTable()
{
    using O = ExportOptions;
    OptionTable<O> rows = Widen<O>(SurfaceOptionTable());
    std::vector<std::string> described;
    // The default is read from a fresh ExportOptions, so the " (default)" mark follows the struct
    // when its initial value changes.
    for (const ExportFormatTraits& format : kExportFormats)
        described.push_back(
            std::string(format.name) + (format.format == O().format ? " (default)" : ""));
    rows.push_back(MakeOptionRow<O>(
        { "--format", Joined(NamesOf(kExportFormats), "|"),
            "Output format: " + OneOf({ described.begin(), described.end() }) },
        OneOf(NamesOf(kExportFormats)), ReadFormat, [](O & o) -> auto& { return o.format; }));
    rows.push_back(MakeOptionRow<O>(
        { "--output", "FILE",
            "Write FILE (atomically: all or nothing) instead of "
            "standard output; without --format, an extension of FILE "
            "(.stl, .step, ...) chooses the format" },
        "a file name", ReadFileName, [](O & o) -> auto& { return o.output; }));
    // A switch that takes no value, hence the empty value name; it is not required.
    rows.push_back(MakeOptionRow<O>(
        { "--analysis", "",
            "Add each sample's exact unit normal and its curvatures K, H, k1, k2 (CSV), or "
            "the exact normals (OBJ)",
            false, true },
        "on", ReadSwitch, [](O & o) -> auto& { return o.analysis; }));
    return rows;
}

} // namespace surfaces
