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

enum class ExportFormat { kCsv, kObj, kStl, kPly, kGlb, kStep, kIges };

// How a format is made: text written here, a mesh encoded by assimp
// (mesh_export.h), or the exact surface written by Open CASCADE
// (src/cad/cad_export.h).
enum class ExportFamily { kText, kMesh, kCad };

// Each format with its name, which is its word on the command line and the
// extension of its files, another extension its files often have, and the
// words of the export dialog's filter.
struct ExportFormatTraits {
    ExportFormat format;
    std::string_view name;
    ExportFamily family = ExportFamily::kText;
    std::string_view otherExtension = {};
    std::string_view description = {};
};

inline constexpr std::array<ExportFormatTraits, 7> kExportFormats = { {
    { ExportFormat::kCsv, "csv", ExportFamily::kText, "", "CSV points" },
    { ExportFormat::kObj, "obj", ExportFamily::kText, "", "OBJ mesh with normals" },
    { ExportFormat::kStl, "stl", ExportFamily::kMesh, "", "STL mesh, binary" },
    { ExportFormat::kPly, "ply", ExportFamily::kMesh, "", "PLY mesh with normals" },
    { ExportFormat::kGlb, "glb", ExportFamily::kMesh, "", "glTF 2 binary mesh with normals" },
    { ExportFormat::kStep, "step", ExportFamily::kCad, "stp", "STEP exact B-spline surface" },
    { ExportFormat::kIges, "iges", ExportFamily::kCad, "igs", "IGES exact B-spline surface" },
} };

// The format with the given name ("csv", "obj", ...).
std::optional<ExportFormat> ExportFormatFromName(std::string_view name);

// The row of format.
const ExportFormatTraits& ExportFormatRow(ExportFormat format);

// The format whose extension (or other extension) path ends with, compared
// without regard to ASCII case: "out.STL" -> stl, "part.stp" -> step.
std::optional<ExportFormat> ExportFormatFromPath(std::string_view path);

// The normals an OBJ carries: none, the solid model's per-sample normals
// (SampleNormals of the sample grid, in its layout), or the exact unit normals
// of the scheme's derivatives (AnalyseGrid; (0, 0, 1) at a degenerate point).
enum class ObjNormals { kNone, kPerSample, kExact };

// An export file in memory, and a line for the user about it (empty for
// none): for the exact surfaces, the largest distance of the samples from
// the written surface.
struct SurfaceFile {
    std::string bytes;
    std::string note;
};

// Encodes the evaluated engine's surface in format, an OBJ with the given
// normals; nullopt with a one-line reason in failure when it cannot.
using SurfaceEncoder = std::optional<SurfaceFile> (*)(
    const SurfaceEngine& engine, ExportFormat format, ObjNormals normals, std::string& failure);

// The encoder of the text formats (CSV, OBJ), which need no library; every
// other format is a failure naming it.
std::optional<SurfaceFile> FormatTextFile(
    const SurfaceEngine& engine, ExportFormat format, ObjNormals normals, std::string& failure);

std::string FormatSurfaceCsv(const SurfaceEngine& engine);
std::string FormatSurfaceObj(const SurfaceEngine& engine, ObjNormals normals = ObjNormals::kNone);
// OBJ for kObj, CSV for every other format: the text formats only. Every
// format, the meshes and the exact surfaces too: FormatSurfaceFile
// (src/cad/surface_file.h).
std::string FormatSurface(const SurfaceEngine& engine, ExportFormat format);

// With the analysis of every sample: the CSV gets the columns
//   grid,row,col,x,y,z,nx,ny,nz,K,H,k1,k2,degenerate
// (empty for the net's lines; degenerate is 1 where the normal has no
// direction, whose values are then 0 0 1 and zeros), the OBJ the exact normals.
std::string FormatSurfaceCsvWithAnalysis(const SurfaceEngine& engine);
std::string FormatSurfaceWithAnalysis(const SurfaceEngine& engine, ExportFormat format);

} // namespace surfaces
