#include "cli/command_line.h"

#include "cli/analyse_command.h"
#include "cli/compare_command.h"
#include "cli/export_command.h"
#include "cli/render_command.h"
#include "cli/render_options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <iostream>

namespace surfaces {

namespace {

constexpr int kUsageError = 2;

// "a random 6 x 6 control net"
const std::string kRandomNet
    = "a random " + std::to_string(kNetRows) + " x " + std::to_string(kNetCols) + " control net";

} // namespace

CommandRequest ParseCommandLine(
    const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    CLI::App app("Surfaces: a viewer for parametric surfaces over a random control net. "
                 "Without arguments it opens the viewer window.",
        "surfaces");
    const OptionTable<ExportOptions> exportTable = ExportOptionTable();
    CommandWords exportWords;
    CLI::App* exportCommand = AddCommand(app, "export",
        "Evaluate one surface over " + kRandomNet
            + " and write the net and the samples as CSV or OBJ, the samples as a mesh (STL, "
              "PLY, GLB), or the exact surface for CAD (STEP, IGES).",
        SpecsOf(exportTable), exportWords);
    const OptionTable<RenderOptions> renderTable = RenderOptionTable();
    CommandWords renderWords;
    CLI::App* renderCommand = AddCommand(app, "render",
        "Evaluate one surface over " + kRandomNet
            + " and draw it as the viewer does, without a window, into a PNG picture.",
        SpecsOf(renderTable), renderWords);
    const OptionTable<CompareOptions> compareTable = CompareOptionTable();
    CommandWords compareWords;
    CLI::App* compareCommand = AddCommand(app, "compare",
        "Evaluate two surfaces over " + kRandomNet
            + " and print how far the samples of the first lie from the second's sample mesh "
              "(nearest points): 'max D' and 'rms D'.",
        SpecsOf(compareTable), compareWords);
    compareCommand->allow_extras();
    const OptionTable<AnalyseOptions> analyseTable = AnalyseOptionTable();
    CommandWords analyseWords;
    CLI::App* analyseCommand = AddCommand(app, "analyse",
        "Evaluate one surface over " + kRandomNet
            + " and report how smoothly its pieces meet along every interior joint line "
              "(C0, G1, C1, G2 or C2).",
        SpecsOf(analyseTable), analyseWords);
    // Unknown words are collected and reported below: CLI11's own message
    // lists them last to first.
    app.allow_extras();
    exportCommand->allow_extras();
    renderCommand->allow_extras();
    analyseCommand->allow_extras();

    // app.help() describes the subcommand that was given, if any.
    const auto usageError = [&](const std::string& message) {
        err << "surfaces: " << message << '\n' << app.help();
        return kUsageError;
    };
    try {
        // CLI11 takes the words last to first.
        std::vector<std::string> reversed(args.rbegin(), args.rend());
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        out << app.help();
        return 0;
    } catch (const CLI::ParseError& error) {
        return usageError(error.what());
    }

    if (const std::vector<std::string> extras = app.remaining(true); !extras.empty())
        return usageError("unexpected argument '" + extras.front() + "'");
    if (exportCommand->parsed()) {
        ExportOptions options;
        if (const auto message = ConvertWords(exportTable, exportWords, options))
            return usageError(*message);
        const auto formatRow = std::find_if(exportTable.begin(), exportTable.end(),
            [](const OptionRow<ExportOptions>& row) { return row.spec.name == "--format"; });
        if (!exportWords.Given(static_cast<std::size_t>(formatRow - exportTable.begin())))
            TakeFormatFromOutput(options);
        return options;
    }
    if (renderCommand->parsed()) {
        RenderOptions options;
        if (const auto message = ConvertWords(renderTable, renderWords, options))
            return usageError(*message);
        return options;
    }
    if (compareCommand->parsed()) {
        CompareOptions options;
        if (const auto message = ConvertWords(compareTable, compareWords, options))
            return usageError(*message);
        return options;
    }
    if (analyseCommand->parsed()) {
        AnalyseOptions options;
        if (const auto message = ConvertWords(analyseTable, analyseWords, options))
            return usageError(*message);
        return options;
    }
    return usageError("a command is required: export, render, compare or analyse");
}

int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    const CommandRequest parsed = ParseCommandLine(args, out, err);
    if (const int* status = std::get_if<int>(&parsed))
        return *status;
    if (const auto* render = std::get_if<RenderOptions>(&parsed))
        return RunRender(*render, err);
    if (const auto* compare = std::get_if<CompareOptions>(&parsed))
        return RunCompare(*compare, out, err);
    if (const auto* analyse = std::get_if<AnalyseOptions>(&parsed))
        return RunAnalyse(*analyse, out, err);
    return RunExport(std::get<ExportOptions>(parsed), out, err);
}

int RunCommandLine(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    return RunCommandLine(args, std::cout, std::cerr);
}

} // namespace surfaces
