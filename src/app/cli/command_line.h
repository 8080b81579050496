#pragma once

#include "app/cli/export_options.h"

#include <iosfwd>
#include <string>
#include <variant>
#include <vector>

// Runs the command-line commands of the viewer (export, help); returns the
// process exit status.
int RunCommandLine(int argc, char** argv);

// The same with the arguments after the program name and the streams given.
int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// Reads the arguments after the program name:
//   surfaces export --surface KIND [--seed N] [--density D] [--beta1 X]
//                   [--beta2 X] [--tension A] [--format csv|obj] [--output FILE]
// Returns the export request, or the exit status when the run ends here:
// 0 after printing help on out; 2 after a one-line message naming the option
// and the bad value, then the usage, on err.
std::variant<ExportOptions, int> ParseCommandLine(
    const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
