#pragma once

#include "surfaces/surface_engine.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace surfaces {

// Text forms of an evaluated surface: its control net and its sample grid.
//
// CSV, one point a line, every number with 17 significant digits so that it
// reads back to the same double:
//   grid,row,col,x,y,z
//   net,i,j,...     Net[i][j], row-major (i outer, j inner)
//   samp,l,k,...    Samp[l][k], row-major, only the samples of engine.Layout()
//
// OBJ: a comment naming the kind, seed and parameters; object "surface" with
// the written samples as vertices in the CSV order and faces between them
// (quads of the rectangular grid, triangles of the triangular layout); object
// "control_net" with the net as vertices and one polyline per net row and
// net column. With normals, every surface vertex also has a "vn" line, the
// i-th normal belonging to the i-th vertex, and the faces name both ("f 1//1").

enum class ExportFormat { kCsv, kObj };

// Each format with its name, which is its word on the command line and the
// extension of its files.
struct ExportFormatTraits {
    ExportFormat format;
    std::string_view name;
};

inline constexpr std::array<ExportFormatTraits, 2> kExportFormats = { {
    { ExportFormat::kCsv, "csv" },
    { ExportFormat::kObj, "obj" },
} };

// The format with the given name ("csv", "obj").
std::optional<ExportFormat> ExportFormatFromName(std::string_view name);

// The normals an OBJ carries: none, or the solid model's per-sample normals
// (SampleNormals of the sample grid, in its layout).
enum class ObjNormals { kNone, kPerSample };

std::string FormatSurfaceCsv(const SurfaceEngine& engine);
std::string FormatSurfaceObj(const SurfaceEngine& engine, ObjNormals normals = ObjNormals::kNone);
std::string FormatSurface(const SurfaceEngine& engine, ExportFormat format);

} // namespace surfaces
