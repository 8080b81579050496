#pragma once

#include "surfaces/surface_engine.h"

#include <optional>
#include <string>

namespace surfaces {

// The engine's surface as one exact B-spline surface (ExactForm) for CAD
// tools, written by Open CASCADE's data exchange: STEP (AP214, a face on a
// B_SPLINE_SURFACE_WITH_KNOTS) or IGES (a rational B-spline surface entity,
// type 128, with unit weights). Numbers are written with 17 significant
// digits, so the file reads back to the same doubles.
//
// The file's description (the STEP header's FILE_DESCRIPTION, the IGES start
// section) names the kind, seed and parameters, how the surface relates to
// the viewer's, and the largest distance of the viewer's samples from it,
// measured by evaluating the written surface at every sample's parameters.
enum class CadFormat { kStep, kIges };

struct CadFile {
    std::string bytes;
    std::string description;
    double largestDeviation = 0;
};

// The file, or nullopt with a one-line reason in failure (a net that is not
// finite, a writer that fails).
std::optional<CadFile> FormatSurfaceCad(
    const SurfaceEngine& engine, CadFormat format, std::string& failure);

} // namespace surfaces
