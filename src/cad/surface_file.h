#pragma once

#include "io/surface_export.h"
#include "surfaces/surface_engine.h"

#include <optional>
#include <string>

namespace surfaces {

// The evaluated engine's surface in any of kExportFormats: text (CSV, OBJ
// with the given normals), a mesh (STL, PLY, GLB) or the exact surface (STEP,
// IGES): the SurfaceEncoder of every format. nullopt with a one-line reason
// in failure when it cannot be encoded.
std::optional<SurfaceFile> FormatSurfaceFile(
    const SurfaceEngine& engine, ExportFormat format, ObjNormals normals, std::string& failure);

} // namespace surfaces
