#include "cli/command_line.h"

#include "cli/export_command.h"
#include "cli/net_command.h"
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
    const OptionTable<ExportOptions> exportTable = ExportOptionTable();
    CommandWords exportWords;
    CLI::App* exportCommand = AddCommand(app, "export",
        "Evaluate one surface over " + kRandomNet
            + " and write the net and the samples as CSV or OBJ.",
        SpecsOf(exportTable), exportWords);
    const OptionTable<RenderOptions> renderTable = RenderOptionTable();
    CommandWords renderWords;
    CLI::App* renderCommand = AddCommand(app, "render",
        "Evaluate one surface over " + kRandomNet
            + " and draw it as the viewer does, without a window, into a PNG picture.",
        SpecsOf(renderTable), renderWords);
    const OptionTable<NetOptions> netTable = NetOptionTable();
    CommandWords netWords;
    CLI::App* netCommand = AddCommand(app, "net",
        "Write the net file of " + kRandomNet
            + " (or of --net FILE) with the surface options, for the viewer or --net.",
        SpecsOf(netTable), netWords);
    // Unknown words are collected and reported below: CLI11's own message
    // lists them last to first.
    app.allow_extras();
    exportCommand->allow_extras();
    renderCommand->allow_extras();
    netCommand->allow_extras();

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
        if (const auto message = SurfaceOptionsProblem(options, exportWords, true))
            return usageError(*message);
        return options;
    }
    if (renderCommand->parsed()) {
        RenderOptions options;
        if (const auto message = ConvertWords(renderTable, renderWords, options))
            return usageError(*message);
        if (const auto message = SurfaceOptionsProblem(options, renderWords, true))
            return usageError(*message);
        return options;
    }
    if (netCommand->parsed()) {
        NetOptions options;
        if (const auto message = ConvertWords(netTable, netWords, options))
            return usageError(*message);
        if (const auto message = SurfaceOptionsProblem(options, netWords, false))
            return usageError(*message);
        if (!SurfaceKindGiven(netWords))
            options.kind = kNoSurface;
        return options;
    }
    return usageError("a command is required: export, render or net");
}

bool IsCommandWord(std::string_view word)
{
    return word.empty() || word.front() == '-' || word == "export" || word == "render"
        || word == "net";
}

int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    const CommandRequest parsed = ParseCommandLine(args, out, err);
    if (const int* status = std::get_if<int>(&parsed))
        return *status;
    if (const auto* render = std::get_if<RenderOptions>(&parsed))
        return RunRender(*render, err);
    if (const auto* net = std::get_if<NetOptions>(&parsed))
        return RunNet(*net, err);
    return RunExport(std::get<ExportOptions>(parsed), out, err);
}

int RunCommandLine(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    return RunCommandLine(args, std::cout, std::cerr);
}

} // namespace surfaces
