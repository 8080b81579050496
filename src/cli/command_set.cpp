#include "cli/command_set.h"

#include <CLI/CLI.hpp>
#include <ostream>

namespace surfaces {

namespace {

// "a random 6 x 6 control net"
const std::string kRandomNet
    = "a random " + std::to_string(kNetRows) + " x " + std::to_string(kNetCols) + " control net";

} // namespace

const char* const CommandSet::kCommandRequired = "a command is required: export or render";

struct CommandSet::Parser {
    CLI::App app { "Surfaces: a viewer for parametric surfaces over a random control net. "
                   "Without arguments it opens the viewer window.",
        "surfaces" };
    OptionTable<ExportOptions> exportTable = ExportOptionTable();
    CommandWords exportWords;
    CLI::App* exportCommand = nullptr;
    CLI::App* renderCommand = nullptr;
};

CommandSet::CommandSet()
    : parser_(std::make_unique<Parser>())
{
    Parser& p = *parser_;
    p.exportCommand = AddCommand(p.app, "export",
        "Evaluate one surface over " + kRandomNet
            + " and write the net and the samples as CSV or OBJ.",
        SpecsOf(p.exportTable), p.exportWords);
    // Unknown words are collected and reported by Parse: CLI11's own message
    // lists them last to first.
    p.app.allow_extras();
    p.exportCommand->allow_extras();
}

CommandSet::~CommandSet() = default;

void CommandSet::AddRender(const std::vector<OptionSpec>& specs, CommandWords& words)
{
    Parser& p = *parser_;
    p.renderCommand = AddCommand(p.app, "render",
        "Evaluate one surface over " + kRandomNet
            + " and draw it as the viewer does, without a window, into a PNG picture.",
        specs, words);
    p.renderCommand->allow_extras();
}

std::optional<int> CommandSet::Parse(
    const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    Parser& p = *parser_;
    try {
        // CLI11 takes the words last to first.
        std::vector<std::string> reversed(args.rbegin(), args.rend());
        p.app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        out << p.app.help();
        return 0;
    } catch (const CLI::ParseError& error) {
        return UsageError(error.what(), err);
    }
    if (const std::vector<std::string> extras = p.app.remaining(true); !extras.empty())
        return UsageError("unexpected argument '" + extras.front() + "'", err);
    if (!ExportGiven() && !RenderGiven())
        return UsageError(kCommandRequired, err);
    return std::nullopt;
}

bool CommandSet::ExportGiven() const
{
    return parser_->exportCommand->parsed();
}

bool CommandSet::RenderGiven() const
{
    return parser_->renderCommand && parser_->renderCommand->parsed();
}

std::variant<ExportOptions, int> CommandSet::ExportRequest(std::ostream& err) const
{
    ExportOptions options;
    if (const auto message = ConvertWords(parser_->exportTable, parser_->exportWords, options))
        return UsageError(*message, err);
    return options;
}

// app.help() describes the subcommand that was given, if any.
int CommandSet::UsageError(const std::string& message, std::ostream& err) const
{
    err << "surfaces: " << message << '\n' << parser_->app.help();
    return kUsageError;
}

} // namespace surfaces
