#include "cli/headless_command_line.h"

#include <iostream>
#include <string>
#include <vector>

// The "surfaces" command: runs the commands that need no window and no
// OpenGL itself, and hands the viewer window and render to the viewer
// program beside it.
int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (surfaces::NeedsViewerProgram(args)) {
        std::cout.flush();
        return surfaces::ExecViewerProgram(argv, std::cerr);
    }
    return surfaces::RunHeadlessCommandLine(args, std::cout, std::cerr);
}
