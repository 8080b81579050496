#include "render/screen_pick.h"

#include <cmath>

namespace surfaces {

// The model-view is the rotation followed by the step of kEyeDistance away
// from the eye; the projection is gluPerspective's with the eye depth
// scaled by depthScale (the zoom).
std::optional<ScreenPoint> ProjectToScreen(
    const ViewState& state, double depthScale, int width, int height, const Point3& p)
{
    if (width <= 0 || height <= 0)
        return std::nullopt;
    const Rotation3& r = state.Rotation;
    const double ex = r[0] * p.x + r[3] * p.y + r[6] * p.z;
    const double ey = r[1] * p.x + r[4] * p.y + r[7] * p.z;
    const double ez = (r[2] * p.x + r[5] * p.y + r[8] * p.z - GlView::kEyeDistance) * depthScale;
    if (!(ez < 0))
        return std::nullopt;
    const double pi = std::acos(-1.0);
    const double f = 1 / std::tan(GlView::kFieldOfView / 2 * pi / 180);
    const double aspect = static_cast<double>(width) / height;
    const double nx = f / aspect * ex / -ez;
    const double ny = f * ey / -ez;
    return ScreenPoint { (nx + 1) / 2 * width, (1 - ny) / 2 * height, -ez };
}

std::optional<GridIndex> NearestSampleOnScreen(const ViewState& state, double depthScale, int width,
    int height, const Point3* const* grid, const SampleLayout& layout, double x, double y,
    double radius)
{
    std::optional<GridIndex> best;
    double bestDistance = radius * radius;
    double bestDepth = 0;
    for (int i = 0; i < layout.rows; ++i)
        for (int j = 0; j < layout.RowLength(i); ++j) {
            const auto at = ProjectToScreen(state, depthScale, width, height, grid[i][j]);
            if (!at)
                continue;
            const double d = (at->x - x) * (at->x - x) + (at->y - y) * (at->y - y);
            if (d < bestDistance || (best && d == bestDistance && at->depth < bestDepth)) {
                best = GridIndex { i, j };
                bestDistance = d;
                bestDepth = at->depth;
            }
        }
    return best;
}

} // namespace surfaces
