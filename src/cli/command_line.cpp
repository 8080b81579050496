#include "cli/command_line.h"

#include "cli/analyse_command.h"
#include "cli/command.h"
#include "cli/compare_command.h"
#include "cli/export_command.h"
#include "cli/render_command.h"
#include "cli/render_options.h"

#include <CLI/CLI.hpp>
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
    Command<ExportOptions> exportCommand(app, "export",
        "Evaluate one surface over " + kRandomNet
            + " and write the net and the samples as CSV or OBJ, the samples as a mesh (STL, "
              "PLY, GLB), or the exact surface for CAD (STEP, IGES).",
        ExportOptionTable());
    Command<RenderOptions> renderCommand(app, "render",
        "Evaluate one surface over " + kRandomNet
            + " and draw it as the viewer does, without a window, into a PNG picture.",
        RenderOptionTable());
    Command<CompareOptions> compareCommand(app, "compare",
        "Evaluate two surfaces over " + kRandomNet
            + " and print how far the samples of the first lie from the second's sample mesh "
              "(nearest points): 'max D' and 'rms D'.",
        CompareOptionTable());
    Command<AnalyseOptions> analyseCommand(app, "analyse",
        "Evaluate one surface over " + kRandomNet
            + " and report how smoothly its pieces meet along every interior joint line "
              "(C0, G1, C1, G2 or C2).",
        AnalyseOptionTable());
    // Unknown words are collected and reported below: CLI11's own message
    // lists them last to first.
    app.allow_extras();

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
    // The request of the command given, or the message of its first bad word.
    const auto request = [&](const auto& command) -> CommandRequest {
        auto converted = command.Convert();
        if (const std::string* message = std::get_if<std::string>(&converted))
            return usageError(*message);
        return std::get<0>(std::move(converted));
    };
    if (exportCommand.Parsed()) {
        CommandRequest parsed = request(exportCommand);
        if (auto* options = std::get_if<ExportOptions>(&parsed);
            options && !exportCommand.Given("--format"))
            TakeFormatFromOutput(*options);
        return parsed;
    }
    if (renderCommand.Parsed())
        return request(renderCommand);
    if (compareCommand.Parsed())
        return request(compareCommand);
    if (analyseCommand.Parsed())
        return request(analyseCommand);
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
