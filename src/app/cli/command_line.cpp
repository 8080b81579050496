#include "app/cli/command_line.h"

#include <cstdio>

// TODO: not written yet.
int RunCommandLine(int, char**)
{
    std::fprintf(stderr, "surfaces: no command-line commands yet\n");
    return 2;
}
