#pragma once

#include "render/offscreen_frame.h"

#include <string>
#include <variant>

namespace surfaces {

class TForm1;

// The picture of the window's view as it is shown: the frame of the stored
// sample grid with the view's display options, its current model-view and
// projection matrices (rotation and zoom) and its size in device pixels,
// drawn offscreen by the same frame routine. Without a view context the
// start matrices are used. The reason when no OpenGL can be had offscreen.
// The caller has brought the grid up to date (Recalc clear).
std::variant<FramePicture, std::string> PictureOfView(TForm1& form);

} // namespace surfaces
