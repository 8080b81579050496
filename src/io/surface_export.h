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

// The normals an OBJ carries: none, the solid model's per-sample normals
// (SampleNormals of the sample grid, in its layout), or the exact unit normals
// of the scheme's derivatives (AnalyseGrid; (0, 0, 1) at a degenerate point).
enum class ObjNormals { kNone, kPerSample, kExact };

std::string FormatSurfaceCsv(const SurfaceEngine& engine);
std::string FormatSurfaceObj(const SurfaceEngine& engine, ObjNormals normals = ObjNormals::kNone);
std::string FormatSurface(const SurfaceEngine& engine, ExportFormat format);

// With the analysis of every sample: the CSV gets the columns
//   grid,row,col,x,y,z,nx,ny,nz,K,H,k1,k2,degenerate
// (empty for the net's lines; degenerate is 1 where the normal has no
// direction, whose values are then 0 0 1 and zeros), the OBJ the exact normals.
std::string FormatSurfaceCsvWithAnalysis(const SurfaceEngine& engine);
std::string FormatSurfaceWithAnalysis(const SurfaceEngine& engine, ExportFormat format);

} // namespace surfaces
