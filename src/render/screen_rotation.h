#pragma once

#include "render/gl_api.h"

#include <array>

namespace surfaces {

// The orientation of the model: the upper-left 3 x 3 block of the model-view
// matrix, column-major as GL keeps it (element (row, column) at
// [column * 3 + row]). Its rows are the model's own coordinates of the eye's
// x, y and z directions.
using Rotation3 = std::array<double, 9>;

inline constexpr Rotation3 kNoRotation = { 1, 0, 0, 0, 1, 0, 0, 0, 1 };

// Turns rotation as a rotating mouse drag does: takes the eye's y and x
// directions from the rotation as it is (its second and first rows), then
// multiplies on the right by aboutVertical degrees about the first and by
// aboutHorizontal degrees about the second, with glRotate's matrix.
void RotateAboutScreenAxes(Rotation3& rotation, double aboutVertical, double aboutHorizontal);

// The same turn applied to the model-view matrix of gl with two glRotated
// calls, for a view whose matrices live in GL only (a picture drawn from
// given matrices). Leaves the model-view matrix selected.
void RotateAboutScreenAxes(GlApi& gl, double aboutVertical, double aboutHorizontal);

} // namespace surfaces
