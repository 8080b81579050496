#pragma once

#include "geometry/point3.h"
#include "surfaces/sample_layout.h"

#include <optional>
#include <vector>

namespace surfaces {

// The filled faces of a sample grid as the arrays one draw call takes: every
// face of GridFaces(layout) in its order, each with its corners in the order
// of GridFace::Corners, and per corner its position and its normal as three
// floats (GL keeps vertex data as floats, so a corner given here is the vertex
// glVertex3d would have made). The normal of a corner is its face's
// FaceNormal with flat shading, else the corner sample's SampleNormals entry.
struct SolidMesh {
    bool triangles = false; // three corners a face (the triangular layout), else four
    std::vector<float> positions; // x, y, z of corner k at 3k
    std::vector<float> normals; // the same for its normal

    int CornerCount() const { return static_cast<int>(positions.size() / 3); }
};

SolidMesh BuildSolidMesh(const Point3* const* grid, const SampleLayout& layout, bool flatShading);

// The meshes of one sample grid, built at the first frame that draws one
// after the samples changed and kept for the frames after it, so that a
// rotation or a toggle of the view redraws without computing faces and
// normals again. Flat and smooth shading each have their own, built when
// first asked for. A mesh is rebuilt when asked for another grid or layout;
// Release drops both, and the owner of the grid calls it whenever the samples
// change (every evaluation) and when the grid goes.
class SampleMeshes {
public:
    const SolidMesh& Solid(const Point3* const* grid, const SampleLayout& layout, bool flatShading);
    void Release();
    // Whether a mesh is kept (either shading).
    bool Holding() const { return flat_.has_value() || smooth_.has_value(); }

private:
    const Point3* const* grid_ = nullptr;
    SampleLayout layout_;
    std::optional<SolidMesh> flat_;
    std::optional<SolidMesh> smooth_;
};

} // namespace surfaces
