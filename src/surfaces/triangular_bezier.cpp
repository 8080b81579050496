#include "surfaces/surface_engine.h"

// TODO: not written yet.
void SurfaceEngine::TrianBez() {}

Point3 TrianPoint(const SurfaceEngine& window, int, float, float, float, int i, int j) { return window.Net[i][j]; }
