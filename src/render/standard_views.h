#pragma once

#include "geometry/point3.h"
#include "render/gl_view.h"
#include "render/screen_rotation.h"

#include <vector>

namespace surfaces {

// The views along the model's axes, as common 3-D programs name them: the
// net's heights (z) point up on the screen in the front and the right view,
// toward the eye in the top view. Each rotation's rows are the model's
// coordinates of the eye's x (right), y (up) and z (toward the eye).
//
//   front: looking along +y   right: looking along -x   top: looking along -z
//     x right, z up             y right, z up             x right, y up
inline constexpr Rotation3 kFrontView = { 1, 0, 0, 0, 0, -1, 0, 1, 0 };
inline constexpr Rotation3 kRightView = { 0, 0, 1, 1, 0, 0, 0, 1, 0 };
inline constexpr Rotation3 kTopView = kNoRotation;

// How much of the view's half-width and half-height a fitted net fills.
inline constexpr double kFitMargin = 0.9;

// The state that shows points as large as the view allows, seen in the
// given orientation in a view of the given aspect ratio: centred, and filling
// kFitMargin of the view's width or height, whichever the points reach
// first, with perspective taken into account. For no points, or a single
// one, the start zoom with that point centred.
ViewState FitView(const Rotation3& rotation, double aspect, const std::vector<Point3>& points);

} // namespace surfaces
