/*
 * Searches all samples of a layout by projecting each one and comparing squared pixel distances,
 * so no square root is needed.
 */
#include "render/screen_pick.h"

namespace surfaces {

std::optional<GridIndex> NearestSampleOnScreen(const ScreenView& view, const Point3* const* grid,
    const SampleLayout& layout, double x, double y, double radius)
{
    std::optional<GridIndex> best;
    double bestDistance = radius * radius;
    double bestDepth = 0;
    for (int i = 0; i < layout.rows; ++i)
        for (int j = 0, length = layout.RowLength(i); j < length; ++j) {
            const ScreenPoint at = ProjectToScreen(view, grid[i][j]);
            if (!at.visible)
                continue;
            const double d = (at.x - x) * (at.x - x) + (at.y - y) * (at.y - y);
            // The test is strict and the bound starts at radius squared: with radius 5, a sample
            // offset by (3, 4) gives 25 and is not taken.
            if (d < bestDistance || (best && d == bestDistance && at.depth < bestDepth)) {
                best = GridIndex { i, j };
                bestDistance = d;
                bestDepth = at.depth;
            }
        }
    return best;
}

} // namespace surfaces
