#pragma once

#include "render/offscreen_frame.h"

#include <optional>
#include <string>

namespace surfaces {

// The picture as the bytes of a PNG file, opaque (the alpha the frame leaves
// is not part of what the view shows); nullopt when it cannot be encoded,
// for instance for want of memory.
std::optional<std::string> EncodePng(const FramePicture& picture);

} // namespace surfaces
