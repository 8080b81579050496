#include "render/standard_views.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace surfaces {

namespace {

// A point seen from the eye: its offsets along the eye's x and y before the
// pan, and its distance in front of the eye along the line of sight.
struct EyePoint {
    double x;
    double y;
    double depth;
};

EyePoint Seen(const Rotation3& r, const Point3& p)
{
    const auto row
        = [&](int i) { return r[0 * 3 + i] * p.x + r[1 * 3 + i] * p.y + r[2 * 3 + i] * p.z; };
    return { row(0), row(1), GlView::kEyeDistance - row(2) };
}

// Along one screen axis a point at offset c + pan and depth d (scaled by s)
// is in the fitted part of the view while |c + pan| <= h * s * d, with h the
// fitted half-extent over depth. Two points i, j fit together only when
// s >= (c_j - c_i) / (h (d_i + d_j)): the least scale is the largest of these.
double LeastScale(const std::vector<EyePoint>& seen, double EyePoint::*offset, double h)
{
    double least = 0.0;
    for (const EyePoint& i : seen)
        for (const EyePoint& j : seen)
            least = std::max(least, (j.*offset - i.*offset) / (h * (i.depth + j.depth)));
    return least;
}

// The middle of the pans for which every point fits at scale s.
double CentringPan(const std::vector<EyePoint>& seen, double EyePoint::*offset, double h, double s)
{
    double lowest = -std::numeric_limits<double>::infinity();
    double highest = std::numeric_limits<double>::infinity();
    for (const EyePoint& p : seen) {
        lowest = std::max(lowest, -h * s * p.depth - p.*offset);
        highest = std::min(highest, h * s * p.depth - p.*offset);
    }
    return (lowest + highest) / 2;
}

} // namespace

ViewState FitView(const Rotation3& rotation, double aspect, const std::vector<Point3>& points)
{
    ViewState state;
    state.Rotation = rotation;
    if (points.empty())
        return state;
    std::vector<EyePoint> seen;
    seen.reserve(points.size());
    for (const Point3& p : points)
        seen.push_back(Seen(rotation, p));

    const double halfHeight
        = kFitMargin * std::tan(GlView::kFieldOfView / 2 * std::numbers::pi / 180);
    const double halfWidth = halfHeight * aspect;
    const double least = std::max(
        LeastScale(seen, &EyePoint::x, halfWidth), LeastScale(seen, &EyePoint::y, halfHeight));
    const double scale
        = std::clamp(least > 0 ? least : 1.0, GlView::kMinDepthScale, GlView::kMaxDepthScale);
    // Rounded up to the zoom's steps, so that the points still fit.
    state.ZoomLog2 = std::ldexp(std::ceil(std::ldexp(std::log2(scale), 32)), -32);
    const double shown = std::exp2(state.ZoomLog2);
    state.PanX = CentringPan(seen, &EyePoint::x, halfWidth, shown);
    state.PanY = CentringPan(seen, &EyePoint::y, halfHeight, shown);
    return state;
}

} // namespace surfaces
