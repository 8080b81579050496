#pragma once

#include "cli/analyse_options.h"
#include "cli/compare_options.h"
#include "cli/export_options.h"
#include "cli/net_options.h"
#include "cli/option_table.h"

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace surfaces {

// The exit status of a command line that cannot be run as given.
constexpr int kUsageError = 2;

// The request of a command that needs neither a window nor OpenGL.
using HeadlessRequest = std::variant<ExportOptions, CompareOptions, AnalyseOptions, NetOptions>;

// The commands of "surfaces" as one parser: the program's description, the
// headless commands with the rows of their tables (export, compare,
// analyse, net), and "render", whose options the caller gives (those of
// RenderOptionTable, or none where only its name and description are
// wanted). Both the program that runs every command and the headless one,
// which runs the headless commands and hands render to the other, build
// their parser here, so that the two read and describe the same command line.
class CommandSet {
public:
    CommandSet();
    ~CommandSet();
    CommandSet(const CommandSet&) = delete;
    CommandSet& operator=(const CommandSet&) = delete;

    // Adds "render" with the given options; words receives them.
    void AddRender(const std::vector<OptionSpec>& specs, CommandWords& words);

    // Reads the arguments after the program name. nullopt when they name a
    // command and parse; else the exit status: 0 after the help on out, or
    // kUsageError after UsageError's message on err.
    std::optional<int> Parse(
        const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
    bool RenderGiven() const;
    // The request of the headless command given, or the exit status after a
    // usage error naming the bad option.
    std::variant<HeadlessRequest, int> HeadlessCommandRequest(std::ostream& err) const;

    // "surfaces: message", then the usage of the command given, if any, on
    // err; returns kUsageError.

    int UsageError(const std::string& message, std::ostream& err) const;

private:
    struct Parser;
    std::unique_ptr<Parser> parser_;
};

// Whether a first argument starts a command-line run: a command's name or an
// option ("--help"); any other word is a net file for the viewer.
bool IsCommandWord(std::string_view word);

// Runs a headless request; exports encode their format with encode.
int RunHeadlessRequest(
    const HeadlessRequest& request, std::ostream& out, std::ostream& err, SurfaceEncoder encode);

} // namespace surfaces
