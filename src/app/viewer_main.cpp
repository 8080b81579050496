#include "app/viewer_main.h"

#include <cstdio>

// TODO: not written yet.
int RunViewer(int, char**)
{
    std::fprintf(stderr, "surfaces: the viewer window is not written yet; try 'surfaces export --help'\n");
    return 1;
}
