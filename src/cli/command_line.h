#pragma once

#include "cli/analyse_options.h"
#include "cli/compare_options.h"
#include "cli/export_options.h"
#include "cli/net_options.h"

#include <iosfwd>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace surfaces {

// Declared only, so that running a command does not pull in the rendering
// headers; include cli/render_options.h to look inside a parsed request.
struct RenderOptions;

// Runs the command-line commands of the viewer (export, render, compare,
// analyse, net, help); returns the process exit status.
// returns the process exit status.
int RunCommandLine(int argc, char** argv);

// The same with the arguments after the program name and the streams given.
int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// A parsed command line: the request of one command, or the exit status when
// the run ends at parsing.
using CommandRequest
    = std::variant<ExportOptions, RenderOptions, CompareOptions, AnalyseOptions, NetOptions, int>;

// Reads the arguments after the program name: a command of CommandSet
// ("surfaces export", "render", "compare", "analyse", "net") with the
// options of its table (their rows give the usage text). Returns the request,
// or the exit status when the run ends here: 0 after printing help on out; 2
// after a one-line message naming the option and the bad value, then the
// usage, on err.
CommandRequest ParseCommandLine(
    const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace surfaces
