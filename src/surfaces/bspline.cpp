#include "surfaces/surface_engine.h"

// TODO: not written yet.
void SurfaceEngine::MyBSpline() {}
double SurfaceEngine::KoefNu(int, int, double) const { return 0; }
double SurfaceEngine::KoefNv(int, int, double) const { return 0; }
