#pragma once

#include "render/gl_api.h"

// Turns the model-view matrix as a rotating mouse drag does: reads the matrix
// once, then rotates by aboutVertical degrees about the eye's y direction and
// by aboutHorizontal degrees about the eye's x direction, both in the model's
// own coordinates (the second and first rows of the rotation block, as read).
// Leaves the model-view matrix selected.
void RotateAboutScreenAxes(GlApi& gl, double aboutVertical, double aboutHorizontal);
