#pragma once

#include "cli/option_table.h"
#include "cli/surface_options.h"
#include "render/offscreen_frame.h"

#include <string>

namespace surfaces {

// One render request: the surface, the view of it, and the PNG file to write.
struct RenderOptions : SurfaceOptions {
    FrameRequest frame;
    std::string output;

    bool operator==(const RenderOptions&) const = default;
};

// The largest picture side accepted, in pixels.
constexpr int kMaxPictureSide = 8192;

// The options of "surfaces render": the surface options, then how the frame
// shows it (--model, --shading, --vertices, --polygon, --rotate-x,
// --rotate-y, --range R, --joints, --headlight, --size WxH) and --output FILE (required).
OptionTable<RenderOptions> RenderOptionTable();

} // namespace surfaces
