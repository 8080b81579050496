/*
 * Splits a sample grid into quads or triangles, listing faces by cell and deriving their corners
 * only when Corners() is asked.
 */
#include "surfaces/grid_faces.h"

namespace surfaces {

std::array<GridIndex, 4> GridFace::Corners() const
{
    const int i = cell.row;
    const int j = cell.col;
    if (shape == FaceShape::Quad)
        return { { { i, j }, { i + 1, j }, { i + 1, j + 1 }, { i, j + 1 } } };
    // A triangle repeats its first corner in the fourth slot, which CornerCount() excludes.
    if (shape == FaceShape::NearTriangle)
        return { { { i, j }, { i + 1, j }, { i, j + 1 }, { i, j } } };
    return { { { i + 1, j }, { i + 1, j + 1 }, { i, j + 1 }, { i + 1, j } } };
}

std::vector<GridFace> GridFaces(const SampleLayout& layout)
{
    std::vector<GridFace> faces;
    for (int i = 0; i + 1 < layout.rows; ++i)
        for (int j = 0; j + 1 < layout.cols; ++j) {
            if (!layout.triangular) {
                faces.push_back({ { i, j }, FaceShape::Quad });
                continue;
            }
            // A triangle belongs to the layout when all its corners do.
            if (layout.Contains(i + 1, j) && layout.Contains(i, j + 1))
                faces.push_back({ { i, j }, FaceShape::NearTriangle });
            // Testing the corner with the largest indexes is enough; with 4 columns, cell (1, 1)
            // keeps its near triangle (index sums up to 3) but not this one (sum 4).
            if (layout.Contains(i + 1, j + 1))
                faces.push_back({ { i, j }, FaceShape::FarTriangle });
        }
    return faces;
}

} // namespace surfaces
