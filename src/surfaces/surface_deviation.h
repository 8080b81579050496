#pragma once

#include "geometry/point3.h"
#include "surfaces/sample_layout.h"
#include "surfaces/surface_engine.h"
#include "surfaces/surface_kind.h"

#include <array>
#include <memory>
#include <vector>

namespace surfaces {

// How far one scheme's surface lies from another's over the same net: for
// every sample of the first, the distance to the nearest point of the second
// surface's sample mesh (its grid cut into triangles), not the distance to the
// second surface's point at the same u, v.
//
// A sample whose nearest point lies on the other mesh's border, away from the
// sample, and whose offset from it runs more along the other surface than
// across it (its part in the plane of the nearest triangle exceeds its part
// along that triangle's normal), lies beyond the other surface's edge: there
// is no other surface over it. Such samples are counted as "beyond" and left
// out of the maximum and the RMS, as a range-image registration rejects
// correspondences on a mesh border. So two surfaces in one plane deviate by 0
// wherever both exist, even when their footprints differ.

// The triangles of a sample grid: each quad of GridFaces split along its
// diagonal (i + 1, j) - (i, j + 1), the triangular layout's triangles as they
// are. Vertex k is the grid sample (k / cols, k % cols); samples outside the
// layout are vertices of no triangle.
struct SampleMesh {
    int rows = 0;
    int cols = 0;
    std::vector<Point3> vertices;
    std::vector<std::array<int, 3>> triangles;
    // borderEdges[t][e]: edge e of triangle t (corner e to corner (e + 1) % 3)
    // belongs to this triangle only.
    std::vector<std::array<bool, 3>> borderEdges;
    // Whether a vertex is an end of a border edge.
    std::vector<bool> borderVertices;

    static SampleMesh FromGrid(const Point3* const* grid, const SampleLayout& layout);
};

struct NearestPoint {
    double distance = 0;
    Point3 point;
    int triangle = -1;
    bool onBorder = false; // the point lies on a border edge or border vertex
};

// The nearest point of one triangle of mesh to p.
NearestPoint NearestOnTriangle(const SampleMesh& mesh, int triangle, const Point3& p);

// The nearest point of the whole mesh by trying every triangle; among equally
// near triangles the first. The oracle of NearestPointSearch.
NearestPoint NearestPointBruteForce(const SampleMesh& mesh, const Point3& p);

// The same answer as NearestPointBruteForce, bit for bit, from a bounding
// volume hierarchy over the triangles.
class NearestPointSearch {
public:
    explicit NearestPointSearch(const SampleMesh& mesh);
    ~NearestPointSearch();
    NearestPointSearch(const NearestPointSearch&) = delete;
    NearestPointSearch& operator=(const NearestPointSearch&) = delete;

    NearestPoint Nearest(const Point3& p) const;

private:
    struct Tree;
    const SampleMesh& mesh_;
    std::unique_ptr<Tree> tree_;
};

// Whether p, with its nearest point on the mesh, lies beyond the mesh's edge
// (see above).
bool BeyondEdge(const SampleMesh& mesh, const NearestPoint& nearest, const Point3& p);

struct Deviation {
    double max = 0;
    double rms = 0;
    int counted = 0; // samples in max and RMS
    int beyond = 0; // samples beyond the other surface's edge, left out
    // One entry per grid sample, row-major (i * cols + j): its distance, or
    // NaN outside the layout or beyond the other surface's edge.
    std::vector<double> distances;
    int rows = 0;
    int cols = 0;
};

// The deviation of the layout's samples of grid from the other mesh.
Deviation SurfaceDeviation(
    const Point3* const* grid, const SampleLayout& layout, const SampleMesh& other);

// An engine with from's net, parameters and sample grid size, evaluated as
// kind; null when from has no grids or kind is no surface.
std::unique_ptr<SurfaceEngine> EvaluatedCopy(const SurfaceEngine& from, SurfaceKind kind);

// The deviation of the surface of kind a from the surface of kind b, both
// over engine's net with its parameters and sample grid size.
Deviation SchemeDeviation(const SurfaceEngine& engine, SurfaceKind a, SurfaceKind b);

} // namespace surfaces
