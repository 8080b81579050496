#include "cli/headless_command_line.h"

#include <iostream>
#include <string>
#include <vector>

// The "surfaces" command: runs the commands that need no window, no OpenGL
// and no exchange library itself, and hands the rest (the viewer window,
// render, exports through libraries) to the viewer program beside it.
int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (!surfaces::NeedsViewerProgram(args)) {
        if (const std::optional<int> status
            = surfaces::RunHeadlessCommandLine(args, std::cout, std::cerr))
            return *status;
    }
    std::cout.flush();
    return surfaces::ExecViewerProgram(argv, std::cerr);
}
