/*
 * Holds the one CLI11 parser behind all commands, and runs the headless requests it yields.
 * Building a CommandSet registers the headless commands; a caller that wants render adds it before
 * Parse. After Parse returns nullopt, RenderGiven tells whether the caller must convert render's
 * words itself, and otherwise HeadlessCommandRequest converts and checks the options of the
 * command given. Usage errors go through UsageError, which gives them the same form and status.
 */
#include "cli/command_set.h"

#include "cli/analyse_command.h"
#include "cli/command.h"
#include "cli/compare_command.h"
#include "cli/export_command.h"
#include "cli/net_command.h"

#include <CLI/CLI.hpp>
#include <ostream>

namespace surfaces {

namespace {

// "a random 6 x 6 control net"
const std::string kRandomNet
    = "a random " + std::to_string(kNetRows) + " x " + std::to_string(kNetCols) + " control net";

} // namespace

// The order of the members matters: app comes first because each command registers itself with it
// while being constructed. CLI11 keeps pointers to the commands' words, so the whole object is
// built in place on the heap and never moved.
struct CommandSet::Parser {
    CLI::App app { "Surfaces: a viewer for parametric surfaces over a random control net. "
                   "Without arguments it opens the viewer window.",
        "surfaces" };
    Command<ExportOptions> exportCommand { app, "export",
        "Evaluate one surface over " + kRandomNet
            + " and write the net and the samples as CSV or OBJ, the samples as a mesh (STL, "
              "PLY, GLB), or the exact surface for CAD (STEP, IGES).",
        ExportOptionTable() };
    // Null until AddRender is called, which RenderGiven allows for.
    CLI::App* renderCommand = nullptr;
    Command<CompareOptions> compareCommand { app, "compare",
        "Evaluate two surfaces over " + kRandomNet
            + " and print how far the samples of the first lie from the second's sample mesh "
              "(nearest points): 'max D' and 'rms D'.",
        CompareOptionTable() };
    Command<AnalyseOptions> analyseCommand { app, "analyse",
        "Evaluate one surface over " + kRandomNet
            + " and report how smoothly its pieces meet along every interior joint line "
              "(C0, G1, C1, G2 or C2).",
        AnalyseOptionTable() };
    Command<NetOptions> netCommand { app, "net",
        "Write the net file of " + kRandomNet
            + " (or of --net FILE) with the surface options, for the viewer or --net.",
        NetOptionTable() };
};

namespace {

// Keep in step with the names registered in Parser and AddRender: a command missing here would not
// be recognised as the start of a command-line run.
constexpr std::string_view kCommandNames[] = { "export", "render", "compare", "analyse", "net" };

} // namespace

bool IsCommandWord(std::string_view word)
{
    // The empty test comes first because front() needs at least one character; an empty word thus
    // counts as part of a command line.
    if (word.empty() || word.front() == '-')
        return true;
    for (std::string_view name : kCommandNames)
        if (word == name)
            return true;
    return false;
}

CommandSet::CommandSet()
    : parser_(std::make_unique<Parser>())
{
    // Unknown words are collected and reported by Parse: CLI11's own message
    // lists them last to first.
    parser_->app.allow_extras();
}

// Defined here, where Parser is complete, because unique_ptr needs the full type to delete it.
CommandSet::~CommandSet() = default;

void CommandSet::AddRender(const std::vector<OptionSpec>& specs, CommandWords& words)
{
    parser_->renderCommand = AddCommand(parser_->app, "render",
        "Evaluate one surface over " + kRandomNet
            + " and draw it as the viewer does, without a window, into a PNG picture.",
        specs, words);
}

std::optional<int> CommandSet::Parse(
    const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    Parser& p = *parser_;
    // CallForHelp is itself a ParseError, so its handler must come first; otherwise asking for
    // help would end as a usage error.
    try {
        // CLI11 takes the words last to first.
        std::vector<std::string> reversed(args.rbegin(), args.rend());
        // For example, "export --format stl" is passed as "stl", "--format", "export".
        p.app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        out << p.app.help();
        return 0;
    } catch (const CLI::ParseError& error) {
        return UsageError(error.what(), err);
    }
    // Tested before the missing command, so that "surfaces foo" complains about 'foo' rather than
    // asking for a command.
    if (const std::vector<std::string> extras = p.app.remaining(true); !extras.empty())
        return UsageError("unexpected argument '" + extras.front() + "'", err);
    // An empty argument list also ends here, with the usage status.
    if (!p.exportCommand.Parsed() && !RenderGiven() && !p.compareCommand.Parsed()
        && !p.analyseCommand.Parsed() && !p.netCommand.Parsed())
        return UsageError("a command is required: export, render, compare, analyse or net", err);
    return std::nullopt;
}

bool CommandSet::RenderGiven() const
{
    return parser_->renderCommand && IsParsed(parser_->renderCommand);
}

// Call it only after Parse returned nullopt and RenderGiven is false: export is the case left over
// when no other headless command was parsed.
std::variant<HeadlessRequest, int> CommandSet::HeadlessCommandRequest(std::ostream& err) const
{
    const Parser& p = *parser_;
    // The options of the command, or the status after its first bad word
    // or a surface it cannot build (kindNeeded: it draws the surface).
    const auto request
        = [&](const auto& command, bool kindNeeded) -> std::variant<HeadlessRequest, int> {
        auto converted = command.Convert();
        if (const std::string* message = std::get_if<std::string>(&converted))
            return UsageError(*message, err);
        // Taken by index because the options type differs from command to command, while the
        // message is always the second alternative.
        auto& options = std::get<0>(converted);
        if (const auto problem = SurfaceOptionsProblem(options, command.Words(), kindNeeded))
            return UsageError(*problem, err);
        return HeadlessRequest(std::move(options));
    };
    if (p.compareCommand.Parsed())
        return request(p.compareCommand, true);
    if (p.analyseCommand.Parsed())
        return request(p.analyseCommand, true);
    if (p.netCommand.Parsed()) {
        // No kind is needed to write a net. When the request failed, net holds a status: the inner
        // get_if gives null, the outer one passes the null on, and the status is returned
        // unchanged.
        auto net = request(p.netCommand, false);
        // A net file names a kind only when one was given.
        if (auto* options = std::get_if<NetOptions>(std::get_if<HeadlessRequest>(&net));
            options && !SurfaceKindGiven(p.netCommand.Words()))
            options->kind = kNoSurface;
        return net;
    }
    auto exported = request(p.exportCommand, true);
    // A typed --format wins over the file name: "--output a.stl" alone chooses STL, but with
    // "--format obj" added the file is still written as OBJ.
    if (auto* options = std::get_if<ExportOptions>(std::get_if<HeadlessRequest>(&exported));
        options && !p.exportCommand.Given("--format"))
        TakeFormatFromOutput(*options);
    return exported;
}

// app.help() describes the subcommand that was given, if any.
int CommandSet::UsageError(const std::string& message, std::ostream& err) const
{
    err << "surfaces: " << message << '\n' << parser_->app.help();
    return kUsageError;
}

int RunHeadlessRequest(
    const HeadlessRequest& request, std::ostream& out, std::ostream& err, SurfaceEncoder encode)
{
    if (const auto* compare = std::get_if<CompareOptions>(&request))
        return RunCompare(*compare, out, err);
    if (const auto* analyse = std::get_if<AnalyseOptions>(&request))
        return RunAnalyse(*analyse, out, err);
    if (const auto* net = std::get_if<NetOptions>(&request))
        return RunNet(*net, err);
    // The last alternative is taken without a test, so a new request type needs its own branch
    // above, or std::get throws here.
    return RunExport(std::get<ExportOptions>(request), out, err, encode);
}

} // namespace surfaces
