#pragma once

#include "surfaces/continuity.h"
#include "surfaces/surface_engine.h"

#include <string>

namespace surfaces {

// The continuity report of an engine's surface as text: a heading naming the
// kind, its parameters, the seed and the density, the tolerances, then one
// line per interior joint line:
//
//   line  parameter  position  angle (deg)  derivative  curvature  second  continuity
//   u 1   0.2        0         0            4.4e-16     0.531      3.07    C1
//
// or the sentence that the surface is one polynomial piece.
std::string FormatContinuityTable(const SurfaceEngine& engine, const ContinuityReport& report);

// The same as one JSON object (each number the shortest text that reads back
// to the same double):
//   {"surface": "cardinal", "seed": 7, "density": 36, "parameters": {...},
//    "tolerances": {...}, "joints": [{"direction": "u", "index": 1, ...}]}
std::string FormatContinuityJson(const SurfaceEngine& engine, const ContinuityReport& report);

} // namespace surfaces
