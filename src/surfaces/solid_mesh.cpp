/*
 * Lays the faces of a sample grid out as float arrays for drawing and keeps them between frames.
 * BuildSolidMesh writes a face's corners out in full, so neighbouring faces share no entries and a
 * corner can carry its own face's normal. SampleMeshes keys the kept meshes by grid pointer and
 * layout, so new sample values behind the same pointer go unnoticed until Release is called.
 */
#include "surfaces/solid_mesh.h"

#include "surfaces/grid_faces.h"
#include "surfaces/grid_normals.h"

namespace surfaces {

namespace {

void Append(std::vector<float>& to, const Point3& p)
{
    to.push_back(static_cast<float>(p.x));
    to.push_back(static_cast<float>(p.y));
    to.push_back(static_cast<float>(p.z));
}

} // namespace

SolidMesh BuildSolidMesh(const Point3* const* grid, const SampleLayout& layout, bool flatShading)
{
    const std::vector<GridFace> faces = GridFaces(layout);
    const std::vector<Point3> sampleNormals
        = flatShading ? std::vector<Point3>() : SampleNormals(grid, layout);

    SolidMesh mesh;
    mesh.triangles = layout.triangular;
    // Four quads give 16 corners, so 48 floats in each array.
    const std::size_t corners = faces.size() * (layout.triangular ? 3 : 4);
    mesh.positions.reserve(corners * 3);
    mesh.normals.reserve(corners * 3);
    for (const GridFace& face : faces) {
        const Point3 faceNormal = flatShading ? FaceNormal(grid, face) : Point3 {};
        const auto cornerIndexes = face.Corners();
        for (int k = 0; k < face.CornerCount(); ++k) {
            const GridIndex& c = cornerIndexes[k];
            Append(mesh.positions, grid[c.row][c.col]);
            Append(mesh.normals,
                flatShading ? faceNormal
                            : sampleNormals[static_cast<std::size_t>(c.row) * layout.cols + c.col]);
        }
    }
    return mesh;
}

const SolidMesh& SampleMeshes::Solid(
    const Point3* const* grid, const SampleLayout& layout, bool flatShading)
{
    if (grid != grid_ || !(layout == layout_)) {
        Release();
        grid_ = grid;
        layout_ = layout;
    }
    // Bound to the slot itself, so the build below fills just the shading asked for.
    std::optional<SolidMesh>& kept = flatShading ? flat_ : smooth_;
    if (!kept)
        kept = BuildSolidMesh(grid, layout, flatShading);
    return *kept;
}

void SampleMeshes::Release()
{
    grid_ = nullptr;
    layout_ = {};
    flat_.reset();
    smooth_.reset();
}

} // namespace surfaces
