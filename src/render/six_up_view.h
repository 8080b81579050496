#pragma once

#include "render/display_options.h"
#include "render/gl_api.h"
#include "render/gl_view.h"
#include "surfaces/surface_engine.h"

#include <array>
#include <optional>

namespace surfaces {

// The six-up view in a GL drawable of width x height pixels: the tiles of
// SixUpLayoutFor, each surface of engines (in kind order, evaluated) in its
// tile with the control points and polygon the options ask for, all looked
// at from state, then the titles above the tiles; the probe at probe in
// every tile whose surface has it. Clears first; leaves the viewport, the
// matrices and the state for the caller to set again (lighting and the depth
// test on).
void DrawSixUpView(GlApi& gl, const std::array<SurfaceEngine*, 6>& engines,
    const DisplayOptions& options, const ViewState& state, double depthScale, int width, int height,
    const std::optional<std::array<double, 2>>& probe);

} // namespace surfaces
