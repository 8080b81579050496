/*
 * Draws a mesh straight from its own arrays, which GL reads during DrawArrays, so the mesh must
 * stay unchanged only until the call returns.
 */
#include "render/solid_surface.h"

namespace surfaces {

void DrawSolidMesh(GlApi& gl, const SolidMesh& mesh)
{
    gl.PolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    gl.EnableClientState(GL_VERTEX_ARRAY);
    gl.EnableClientState(GL_NORMAL_ARRAY);
    gl.VertexPointer(3, GL_FLOAT, 0, mesh.positions.data());
    gl.NormalPointer(GL_FLOAT, 0, mesh.normals.data());
    gl.DrawArrays(mesh.triangles ? GL_TRIANGLES : GL_QUADS, 0, mesh.CornerCount());
    gl.DisableClientState(GL_NORMAL_ARRAY);
    gl.DisableClientState(GL_VERTEX_ARRAY);
    gl.PolygonMode(GL_FRONT_AND_BACK, GL_POINT);
    // GL leaves the current normal undefined after a draw with the normal array enabled.
    gl.Normal3d(0.0, 0.0, 1.0);
}

} // namespace surfaces
