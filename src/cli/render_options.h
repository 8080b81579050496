#pragma once

#include "cli/option_table.h"
#include "cli/surface_options.h"
#include "render/offscreen_frame.h"

#include <string>

namespace surfaces {

// One render request: the surface, the view of it, and the PNG file to write.
struct RenderOptions : SurfaceOptions {
    FrameRequest frame;
    bool sixUp = false; // all six schemes of the net side by side
    std::string output;

    bool operator==(const RenderOptions&) const = default;
};

// The largest picture side accepted, in pixels.
constexpr int kMaxPictureSide = 8192;

// The options of "surfaces render": the surface options, then how the frame
// shows it (--model, --shading, --vertices, --polygon, --rotate-x,
// --rotate-y, --range R, --joints, --headlight, --size WxH, --probe U,V,
// --compare KIND, --six-up) and --output FILE (required).
OptionTable<RenderOptions> RenderOptionTable();

} // namespace surfaces
