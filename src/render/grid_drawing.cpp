/*
 * Emits the vertices of a point grid in immediate mode, either as single points or as the segments
 * of its wire. GridLines picks the walk by the layout's shape. Both walks reach an edge from just
 * one of its ends, so no line is drawn twice.
 */
#include "render/grid_drawing.h"

namespace surfaces {

namespace {

void Vertex(GlApi& gl, const Point3& p)
{
    gl.Vertex3d(p.x, p.y, p.z);
}

void Segment(GlApi& gl, const Point3& from, const Point3& to)
{
    Vertex(gl, from);
    Vertex(gl, to);
}

void RectangleLines(GlApi& gl, const Point3* const* grid, int m, int n)
{
    // A 3 by 4 grid gives 12 segments here, then 2 down the last column and 3 along the last row,
    // 17 in all.
    for (int i = 0; i < m - 1; ++i)
        for (int j = 0; j < n - 1; ++j) {
            Segment(gl, grid[i][j], grid[i][j + 1]);
            Segment(gl, grid[i][j], grid[i + 1][j]);
        }
    for (int i = 0; i < m - 1; ++i)
        Segment(gl, grid[i][n - 1], grid[i + 1][n - 1]);
    for (int j = 0; j < n - 1; ++j)
        Segment(gl, grid[m - 1][j], grid[m - 1][j + 1]);
}

// A row's neighbour to the right and below are both in the triangle or, on
// its slanted edge, neither (exactly so on square grids); each is tested.
void TriangleLines(GlApi& gl, const Point3* const* grid, const SampleLayout& layout)
{
    // The inner loop has no bound of its own: it stops at the first row that Contains rejects in
    // column k.
    for (int k = 0; k < layout.cols; ++k)
        for (int r = 0; layout.Contains(r, k); ++r) {
            if (layout.Contains(r, k + 1))
                Segment(gl, grid[r][k], grid[r][k + 1]);
            if (layout.Contains(r + 1, k))
                Segment(gl, grid[r + 1][k], grid[r][k]);
        }
}

} // namespace

void GridPoints(GlApi& gl, const Point3* const* grid, const SampleLayout& layout)
{
    for (int i = 0; i < layout.rows; ++i)
        for (int j = 0, length = layout.RowLength(i); j < length; ++j)
            Vertex(gl, grid[i][j]);
}

void GridLines(GlApi& gl, const Point3* const* grid, const SampleLayout& layout)
{
    if (layout.triangular)
        TriangleLines(gl, grid, layout);
    else
        RectangleLines(gl, grid, layout.rows, layout.cols);
}

} // namespace surfaces
