/*
 * Registers the export command and converts its words after the parse. The surface options are
 * delegated to the functions shared between commands; only the format and the output file are
 * handled here.
 */
#include "app/cli/export_words.h"

#include <CLI/CLI.hpp>

namespace {

std::optional<ExportFormat> ReadFormat(const std::string& text)
{
    // Exact match: "OBJ" in capitals is refused.
    if (text == "csv")
        return ExportFormat::kCsv;
    if (text == "obj")
        return ExportFormat::kObj;
    return std::nullopt;
}

} // namespace

CLI::App* AddExportCommand(CLI::App& app, ExportWords& words)
{
    CLI::App* command = app.add_subcommand("export",
        "Evaluate one surface over a random 6 x 6 control net and write the net "
        "and the samples as CSV or OBJ.");
    AddSurfaceWords(*command, words.surface);
    AddWord(*command, words.format, "csv|obj", "Output format: csv (default) or obj");
    AddWord(*command, words.output, "FILE",
        "Write FILE (atomically: all or nothing) instead of standard output");
    return command;
}

std::optional<std::string> ConvertExportWords(const ExportWords& words, ExportOptions& options)
{
    // Surface words go first, so a bad --seed is reported ahead of a bad --format.
    if (auto message = ConvertSurfaceWords(words.surface, options))
        return message;
    std::string message;
    // Stops at the first failure, leaving one message.
    const bool converted
        = ConvertGiven(words.format, ReadFormat, "csv or obj", options.format, message)
        && ConvertGiven(words.output, ReadFileName, "a file name", options.output, message);
    if (converted)
        return std::nullopt;
    return message;
}
