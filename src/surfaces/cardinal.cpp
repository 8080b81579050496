#include "surfaces/surface_engine.h"

// TODO: not written yet.
void SurfaceEngine::Kardinal() {}
