#include "surfaces/surface_engine.h"

// TODO: not written yet.
void SurfaceEngine::Coons() {}
Point3& SurfaceEngine::Hermit(const Point3[4], double, Point3& result) const { return result; }
