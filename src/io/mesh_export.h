#pragma once

#include "geometry/point3.h"
#include "surfaces/surface_engine.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace surfaces {

// The sample grid as a triangle mesh for other tools: binary STL, PLY (text:
// assimp 5.2's binary PLY writer stores colours as floats under a uchar
// header) and glTF 2 binary (GLB), encoded in memory by assimp's exporters (Debian's
// libassimp-dev: one maintained library for all three formats and many more,
// which also reads them back).
//
// Vertex n is the n-th written sample in the CSV and OBJ order (row-major over
// engine.Layout()); its normal is the solid model's (SampleNormals). The
// triangles are GridFaces of the layout, each quad split along the diagonal
// from (i + 1, j) to (i, j + 1) as the solid model draws it, counter-clockwise
// seen from the side the normals point to. STL keeps the triangles only (one
// facet normal each, from its corners' normals); PLY and GLB keep the
// vertices with their normals.
enum class MeshFormat { kStl, kPly, kGlb };

// A colour of a vertex, each channel in [0, 1].
struct VertexColour {
    float red, green, blue, alpha;
};

struct SurfaceMesh {
    std::vector<Point3> positions;
    std::vector<Point3> normals; // one per position
    std::vector<std::array<int, 3>> triangles; // indices into positions
    // One per position, or empty for none. PLY and GLB carry them as vertex
    // colours; a colour model of the analysis fills them.
    std::vector<VertexColour> colours;
};

SurfaceMesh MeshOfSurface(const SurfaceEngine& engine);

// The mesh in format, or nullopt with a one-line reason in failure.
std::optional<std::string> EncodeMesh(
    const SurfaceMesh& mesh, MeshFormat format, std::string& failure);

} // namespace surfaces
