#include "cli/command_line.h"

#include "cli/command_set.h"
#include "cli/export_command.h"
#include "cli/render_command.h"
#include "cli/render_options.h"

#include <iostream>

namespace surfaces {

CommandRequest ParseCommandLine(
    const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    CommandSet commands;
    const OptionTable<RenderOptions> renderTable = RenderOptionTable();
    CommandWords renderWords;
    commands.AddRender(SpecsOf(renderTable), renderWords);
    if (const std::optional<int> status = commands.Parse(args, out, err))
        return *status;
    if (commands.ExportGiven()) {
        auto request = commands.ExportRequest(err);
        if (const int* status = std::get_if<int>(&request))
            return *status;
        return std::get<ExportOptions>(request);
    }
    RenderOptions options;
    if (const auto message = ConvertWords(renderTable, renderWords, options))
        return commands.UsageError(*message, err);
    return options;
}

int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    const CommandRequest parsed = ParseCommandLine(args, out, err);
    if (const int* status = std::get_if<int>(&parsed))
        return *status;
    if (const auto* render = std::get_if<RenderOptions>(&parsed))
        return RunRender(*render, err);
    return RunExport(std::get<ExportOptions>(parsed), out, err);
}

int RunCommandLine(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    return RunCommandLine(args, std::cout, std::cerr);
}

} // namespace surfaces
