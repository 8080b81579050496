#include "app/viewer_main.h"
#include "cli/command_line.h"
#include "cli/command_set.h"

// With no arguments the program opens the viewer, with one that is no
// command the viewer with that net file; otherwise it runs a command-line
// command (export, render, net, --help) that needs no display.
int main(int argc, char** argv)
{
    if (argc == 2 && !surfaces::IsCommandWord(argv[1]))
        return surfaces::RunViewer(1, argv, argv[1]);
    if (argc > 1)
        return surfaces::RunCommandLine(argc, argv);
    return surfaces::RunViewer(argc, argv);
}
