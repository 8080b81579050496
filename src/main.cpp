#include "cli/command_line.h"
#include "app/viewer_main.h"

// With no arguments the program opens the viewer; with arguments it runs a
// command-line command (export, render, --help) that needs no display.
int main(int argc, char** argv)
{
    if (argc > 1)
        return RunCommandLine(argc, argv);
    return RunViewer(argc, argv);
}
