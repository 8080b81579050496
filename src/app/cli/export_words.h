#pragma once

#include "app/cli/export_options.h"
#include "app/cli/surface_words.h"

#include <optional>
#include <string>

// The words of "surfaces export": the surface options, then
// --format csv|obj and --output FILE.
struct ExportWords {
    SurfaceWords surface;
    Word format { "--format" }, output { "--output" };
};

CLI::App* AddExportCommand(CLI::App& app, ExportWords& words);

// The message of the first bad word, if any.
std::optional<std::string> ConvertExportWords(const ExportWords& words, ExportOptions& options);
