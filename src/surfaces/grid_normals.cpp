/*
 * Computes unit normals for a sample grid, either one per face or one per sample. Both routes form
 * a difference along the rows and one along the columns, then hand them to UnitCross in that
 * order, which fixes the side the normal points to. Only the directions of the differences matter,
 * so none is divided by its step count. Missing neighbours turn into zero vectors, which UnitCross
 * maps to its default normal.
 */
#include "surfaces/grid_normals.h"

#include <cmath>
#include <optional>

namespace surfaces {

namespace {

GridIndex Offset(const GridIndex& at, const GridIndex& step, int times)
{
    return { at.row + times * step.row, at.col + times * step.col };
}

const Point3& At(const Point3* const* grid, const GridIndex& at)
{
    return grid[at.row][at.col];
}

// The difference across sample at along step (one row or one column):
// central between both neighbours, one-sided where only one is in the
// layout, none where neither is.
std::optional<Point3> Difference(const Point3* const* grid, const SampleLayout& layout,
    const GridIndex& at, const GridIndex& step)
{
    const GridIndex ahead = Offset(at, step, 1);
    const GridIndex behind = Offset(at, step, -1);
    const bool hasAhead = layout.Contains(ahead.row, ahead.col);
    const bool hasBehind = layout.Contains(behind.row, behind.col);
    if (!hasAhead && !hasBehind)
        return std::nullopt;
    // A missing neighbour is replaced by the sample itself, so a central difference spans two
    // steps and a border one spans a single step.
    return At(grid, hasAhead ? ahead : at) - At(grid, hasBehind ? behind : at);
}

// As Difference; a sample without neighbours along step borrows the
// difference of the sample one step back along the other direction.
Point3 SampleDifference(const Point3* const* grid, const SampleLayout& layout, const GridIndex& at,
    const GridIndex& step)
{
    if (const std::optional<Point3> own = Difference(grid, layout, at, step))
        return *own;
    // Swapping the components of step gives the other direction: at (0, cols-1) with step (1, 0)
    // this is (0, cols-2), whose neighbour (1, cols-2) supplies the row difference.
    const GridIndex beside { at.row - step.col, at.col - step.row };
    if (!layout.Contains(beside.row, beside.col))
        return Point3();
    return Difference(grid, layout, beside, step).value_or(Point3());
}

} // namespace

Point3 UnitCross(const Point3& du, const Point3& dv)
{
    const Point3 n(du.y * dv.z - du.z * dv.y, du.z * dv.x - du.x * dv.z, du.x * dv.y - du.y * dv.x);
    const double length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    // The negated comparison also catches a NaN length, and the second test an overflow to
    // infinity, so the division below never sees zero.
    if (!(length > 0.0) || !std::isfinite(length))
        return Point3(0.0, 0.0, 1.0);
    return (1.0 / length) * n;
}

Point3 FaceNormal(const Point3* const* grid, const GridFace& face)
{
    const int i = face.cell.row;
    const int j = face.cell.col;
    const Point3& p00 = grid[i][j];
    const Point3& p01 = grid[i][j + 1];
    const Point3& p10 = grid[i + 1][j];
    const Point3& p11 = grid[i + 1][j + 1];
    if (face.shape == FaceShape::NearTriangle)
        return UnitCross(p10 - p00, p01 - p00);
    // Both edges end at p11 and still run towards increasing indexes, so the normal keeps the same
    // side as the near triangle's.
    if (face.shape == FaceShape::FarTriangle)
        return UnitCross(p11 - p01, p11 - p10);
    return UnitCross((p10 - p00) + (p11 - p01), (p01 - p00) + (p11 - p10));
}

std::vector<Point3> SampleNormals(const Point3* const* grid, const SampleLayout& layout)
{
    const int rows = layout.rows;
    const int cols = layout.cols;
    const GridIndex alongRows { 1, 0 };
    const GridIndex alongCols { 0, 1 };
    std::vector<Point3> normals(
        static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols), Point3(0.0, 0.0, 1.0));
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j) {
            const GridIndex at { i, j };
            // Skipped entries keep the default normal, so the i * cols + j indexing holds for a
            // triangular layout too.
            if (!layout.Contains(at.row, at.col))
                continue;
            normals[static_cast<std::size_t>(i) * cols + j]
                = UnitCross(SampleDifference(grid, layout, at, alongRows),
                    SampleDifference(grid, layout, at, alongCols));
        }
    return normals;
}

} // namespace surfaces
