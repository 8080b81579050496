#include "cli/export_options.h"

#include "support/named_rows.h"

namespace surfaces {

namespace {

std::optional<ExportFormat> ReadFormat(const std::string& text)
{
    return ExportFormatFromName(text);
}

} // namespace

OptionTable<ExportOptions> ExportOptionTable()
{
    using O = ExportOptions;
    OptionTable<O> rows = Widen<O>(SurfaceOptionTable());
    std::vector<std::string> described;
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
            "standard output" },
        "a file name", ReadFileName, [](O & o) -> auto& { return o.output; }));
    return rows;
}

} // namespace surfaces
