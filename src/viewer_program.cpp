#include "app/viewer_main.h"
#include "cli/command_line.h"

// With no arguments the program opens the viewer; with arguments it runs a
// command-line command (export, render, --help) that needs no display.
int main(int argc, char** argv)
{
    if (argc > 1)
        return surfaces::RunCommandLine(argc, argv);
    return surfaces::RunViewer(argc, argv);
}
