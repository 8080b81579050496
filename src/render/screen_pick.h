#pragma once

#include "geometry/point3.h"
#include "render/gl_view.h"
#include "surfaces/grid_faces.h"
#include "surfaces/sample_layout.h"

#include <array>
#include <optional>

namespace surfaces {

// Where a model point shows in a width x height view looked at from state,
// as GlView::LoadViewMatrices places it: pixel x from the left, y from the
// top, and its depth in front of the eye; nullopt behind the eye.
struct ScreenPoint {
    double x;
    double y;
    double depth;
};
std::optional<ScreenPoint> ProjectToScreen(
    const ViewState& state, double depthScale, int width, int height, const Point3& p);

// The sample of the layout whose picture lies nearest the pixel (x, y),
// within radius pixels; among equally near ones the one nearest the eye.
std::optional<GridIndex> NearestSampleOnScreen(const ViewState& state, double depthScale, int width,
    int height, const Point3* const* grid, const SampleLayout& layout, double x, double y,
    double radius);

} // namespace surfaces
