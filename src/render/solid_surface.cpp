#include "render/solid_surface.h"

#include "surfaces/grid_faces.h"
#include "surfaces/grid_normals.h"

#include <vector>

namespace surfaces {

namespace {

void Normal(GlApi& gl, const Point3& n)
{
    gl.Normal3d(n.x, n.y, n.z);
}

} // namespace

void DrawSolidSurface(
    GlApi& gl, const Point3* const* grid, const SampleLayout& layout, bool flatShading)
{
    const std::vector<GridFace> faces = GridFaces(layout);
    const std::vector<Point3> sampleNormals
        = flatShading ? std::vector<Point3>() : SampleNormals(grid, layout);

    gl.PolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    gl.Begin(layout.triangular ? GL_TRIANGLES : GL_QUADS);
    for (const GridFace& face : faces) {
        if (flatShading)
            Normal(gl, FaceNormal(grid, face));
        const auto corners = face.Corners();
        for (int k = 0; k < face.CornerCount(); ++k) {
            const GridIndex& c = corners[k];
            if (!flatShading)
                Normal(gl, sampleNormals[static_cast<std::size_t>(c.row) * layout.cols + c.col]);
            const Point3& p = grid[c.row][c.col];
            gl.Vertex3d(p.x, p.y, p.z);
        }
    }
    gl.End();
    gl.PolygonMode(GL_FRONT_AND_BACK, GL_POINT);
    gl.Normal3d(0.0, 0.0, 1.0);
}

} // namespace surfaces
