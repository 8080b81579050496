#pragma once

#include "render/net_picking.h"
#include "surfaces/grid_faces.h"
#include "surfaces/sample_layout.h"

#include <optional>

namespace surfaces {

// The sample of the layout whose picture in view lies nearest the pixel
// (x, y), within radius pixels; among equally near ones the one nearest the
// eye. Samples behind the eye are never picked.
std::optional<GridIndex> NearestSampleOnScreen(const ScreenView& view, const Point3* const* grid,
    const SampleLayout& layout, double x, double y, double radius);

} // namespace surfaces
