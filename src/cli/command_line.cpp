/*
 * Turns the arguments into one request and runs it. Parsing gives either the options of one
 * command or an exit status that ends the run; render is converted here, the headless commands by
 * CommandSet. Running then sends render to RunRender and the rest to RunHeadlessRequest, with the
 * encoder that knows every format.
 */
#include "cli/command_line.h"

#include "cad/surface_file.h"
#include "cli/command_set.h"
#include "cli/net_file_codec.h"
#include "cli/render_command.h"
#include "cli/render_options.h"
#include "io/net_file.h"

#include <iostream>
#include <type_traits>

namespace surfaces {

namespace {

std::variant<SurfaceState, std::string> ReadNetFileOrWhy(const std::string& path)
{
    auto read = ReadNetFileAt(path);
    if (const auto* error = std::get_if<NetFileError>(&read))
        return error->Message();
    return std::get<SurfaceState>(std::move(read));
}

} // namespace

CommandRequest ParseCommandLine(
    const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    // Installed before any option word is converted, so the codec is in place for whatever reads
    // or writes a net file later in the run.
    InstallNetFileCodec({ &ReadNetFileOrWhy, &FormatNetFile });
    CommandSet commands;
    const OptionTable<RenderOptions> renderTable = RenderOptionTable();
    // The parser keeps pointers to these words, so they must stay in place while it parses;
    // ConvertWords then pairs them with the rows of renderTable.
    CommandWords renderWords;
    commands.AddRender(SpecsOf(renderTable), renderWords);
    if (const std::optional<int> status = commands.Parse(args, out, err))
        return *status;
    if (commands.RenderGiven()) {
        RenderOptions options;
        if (const auto message = ConvertWords(renderTable, renderWords, options))
            return commands.UsageError(*message, err);
        // Checked after conversion, since it judges the finished options together; true says that
        // a surface kind is needed.
        if (const auto problem = SurfaceOptionsProblem(options, renderWords, true))
            return commands.UsageError(*problem, err);
        return options;
    }
    auto request = commands.HeadlessCommandRequest(err);
    if (const int* status = std::get_if<int>(&request))
        return *status;
    // Each headless options type is also an alternative of CommandRequest, so the visit only moves
    // the value into the wider variant.
    return std::visit([](auto& options) -> CommandRequest { return std::move(options); },
        std::get<HeadlessRequest>(request));
}

int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    CommandRequest parsed = ParseCommandLine(args, out, err);
    if (const int* status = std::get_if<int>(&parsed))
        return *status;
    if (const auto* render = std::get_if<RenderOptions>(&parsed))
        return RunRender(*render, err);
    std::optional<HeadlessRequest> request;
    std::visit(
        [&](auto& options) {
            // The lambda is compiled for every alternative, but RenderOptions and the status have
            // already returned above, so request is set when it is dereferenced below.
            if constexpr (std::is_constructible_v<HeadlessRequest, decltype(options)>)
                request = std::move(options);
        },
        parsed);
    return RunHeadlessRequest(*request, out, err, FormatSurfaceFile);
}

int RunCommandLine(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    return RunCommandLine(args, std::cout, std::cerr);
}

} // namespace surfaces
