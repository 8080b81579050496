#pragma once

namespace surfaces {

// Which samples of a rows x cols grid a surface has: all of them, or for a
// triangular patch the triangle of the samples at u = row / (rows - 1),
// v = col / (cols - 1) with u + v <= 1, tested exactly on the integers
//
//   row * (cols - 1) + col * (rows - 1) <= (rows - 1) * (cols - 1)
//
// so that the whole diagonal belongs to it. On a square grid that is
// row + col <= cols - 1:
//
//   col ->
//   x x x x     row 0: RowLength 4
//   x x x .     row 1: 3
//   x x . .     row 2: 2
//   x . . .     row 3: 1
struct SampleLayout {
    int rows = 0;
    int cols = 0;
    bool triangular = false;

    // Whether (row, col) is a sample of the layout; false outside the grid.
    bool Contains(int row, int col) const;
    // The samples of row are its columns 0 .. RowLength(row) - 1.
    int RowLength(int row) const;

    bool operator==(const SampleLayout&) const = default;
};

} // namespace surfaces
