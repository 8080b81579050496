#pragma once

#include "app/cli/surface_options.h"
#include "render/offscreen_frame.h"

#include <string>

// One render request: the surface, the view of it, and the PNG file to write.
struct RenderOptions : SurfaceOptions {
    FrameRequest frame;
    std::string output;

    bool operator==(const RenderOptions&) const = default;
};
