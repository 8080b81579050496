#pragma once

#include "surfaces/sample_layout.h"

#include <array>
#include <vector>

namespace surfaces {

// The faces that fill a sample grid, for the solid model.
//
// Cell (i, j) spans rows i, i + 1 and columns j, j + 1; its diagonal from
// (i + 1, j) to (i, j + 1) splits it into the triangle near the corner (i, j)
// and the one far from it:
//
//          j ->
//   i   (i, j) -------- (i, j+1)       Quad: (i,j) (i+1,j) (i+1,j+1) (i,j+1)
//   |      |  Near    /    |           Near: (i,j) (i+1,j) (i,j+1)
//   v      |        /      |           Far:  (i+1,j) (i+1,j+1) (i,j+1)
//          |      /   Far  |
//       (i+1, j) ------ (i+1, j+1)
//
// Corners are listed counter-clockwise seen from the side that the row
// direction x the column direction points to (+z for a net over the xy
// square, rows along x and columns along y), so GL's front faces are that side.
enum class FaceShape { Quad, NearTriangle, FarTriangle };

struct GridIndex {
    int row;
    int col;

    bool operator==(const GridIndex&) const = default;
};

struct GridFace {
    GridIndex cell; // the cell's corner with the smallest indexes
    FaceShape shape;

    int CornerCount() const { return shape == FaceShape::Quad ? 4 : 3; }
    // The first CornerCount() entries are the corners, in drawing order.
    std::array<GridIndex, 4> Corners() const;
};

// The faces of the layout's grid, cell by cell, row by row.
// Rectangular: one quad per cell, (rows - 1) * (cols - 1) of them.
// Triangular: each triangle of a cell whose corners are all in the layout; on
// a square grid the near triangle of every cell with i + j <= cols - 2 and
// the far one of every cell with i + j <= cols - 3, (cols - 1)^2 in all.
std::vector<GridFace> GridFaces(const SampleLayout& layout);

} // namespace surfaces
