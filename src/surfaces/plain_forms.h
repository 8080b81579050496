#pragma once

#include "geometry/point3.h"
#include "surfaces/surface_engine.h"

namespace surfaces {

// The plain forms of the six evaluators, written step by step from their
// formulas. The viewer runs the fast forms of SurfaceEngine, which share
// repeated work and give the very same bits; these are kept as their oracles
// for the tests, the fuzzer and the benchmarks.
void MyBezierPlain(SurfaceEngine& engine);
void TrianBezPlain(SurfaceEngine& engine);
void KardinalPlain(SurfaceEngine& engine);
void BetaSplinePlain(SurfaceEngine& engine);
void MyBSplinePlain(SurfaceEngine& engine);
void CoonsPlain(SurfaceEngine& engine);

// Triangular de Casteljau by plain recursion on the barycentric weights
// (u, v, w) from the sub-triangle corner (i, j) of window.Net, degree n.
Point3 TrianPoint(const SurfaceEngine& window, int n, float u, float v, float w, int i, int j);

} // namespace surfaces
