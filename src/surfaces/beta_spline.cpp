#include "surfaces/surface_engine.h"

// TODO: not written yet.
void SurfaceEngine::BetaSpline() {}
void SurfaceEngine::PatchMatrix(const double[4][4], const Point3[4][4], Point3[4][4]) const {}
