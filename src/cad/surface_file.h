#pragma once

#include "io/surface_export.h"
#include "surfaces/surface_engine.h"

#include <optional>
#include <string>

namespace surfaces {

// An export file in memory, and a line for the user about it (empty for
// none): for the exact surfaces, the largest distance of the samples from
// the written surface.
struct SurfaceFile {
    std::string bytes;
    std::string note;
};

// The evaluated engine's surface in any of kExportFormats: text (CSV, OBJ
// with the given normals), a mesh (STL, PLY, GLB) or the exact surface (STEP,
// IGES). nullopt with a one-line reason in failure when it cannot be encoded.
std::optional<SurfaceFile> FormatSurfaceFile(
    const SurfaceEngine& engine, ExportFormat format, ObjNormals normals, std::string& failure);

} // namespace surfaces
