/*
 * Turns the model about the eye's vertical and horizontal axes, either in a 3 x 3 rotation kept by
 * the caller or directly in GL's model-view matrix. Both forms read the two axes before the first
 * turn and multiply on the right, so they give the same orientation.
 */
#include "render/screen_rotation.h"

#include <cmath>
#include <numbers>

namespace surfaces {

namespace {

double& At(Rotation3& m, int row, int column)
{
    return m[column * 3 + row];
}

double At(const Rotation3& m, int row, int column)
{
    return m[column * 3 + row];
}

// glRotate's matrix for angle degrees about the axis (x, y, z), normalised
// first; no turn about a zero axis.
Rotation3 AxisRotation(double angle, double x, double y, double z)
{
    const double length = std::sqrt(x * x + y * y + z * z);
    if (length == 0.0)
        return kNoRotation;
    x /= length;
    y /= length;
    z /= length;
    const double radians = angle * std::numbers::pi / 180.0;
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    const double d = 1.0 - c;
    Rotation3 r {};
    At(r, 0, 0) = x * x * d + c;
    At(r, 0, 1) = x * y * d - z * s;
    At(r, 0, 2) = x * z * d + y * s;
    At(r, 1, 0) = y * x * d + z * s;
    At(r, 1, 1) = y * y * d + c;
    At(r, 1, 2) = y * z * d - x * s;
    At(r, 2, 0) = x * z * d - y * s;
    At(r, 2, 1) = y * z * d + x * s;
    At(r, 2, 2) = z * z * d + c;
    return r;
}

Rotation3 Product(const Rotation3& a, const Rotation3& b)
{
    Rotation3 p {};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            double sum = 0.0;
            for (int k = 0; k < 3; ++k)
                sum += At(a, row, k) * At(b, k, column);
            At(p, row, column) = sum;
        }
    return p;
}

} // namespace

void RotateAboutScreenAxes(Rotation3& rotation, double aboutVertical, double aboutHorizontal)
{
    // The copy keeps the horizontal axis as it was before the vertical turn. From kNoRotation the
    // axes are (0, 1, 0) and (1, 0, 0); a vertical turn of 90 degrees alone takes the model's z
    // axis to the eye's x.
    const Rotation3 read = rotation;
    rotation = Product(rotation, AxisRotation(aboutVertical, read[1], read[4], read[7]));
    rotation = Product(rotation, AxisRotation(aboutHorizontal, read[0], read[3], read[6]));
}

void RotateAboutScreenAxes(GlApi& gl, double aboutVertical, double aboutHorizontal)
{
    gl.MatrixMode(GL_MODELVIEW);
    GLdouble m[16] = {};
    gl.GetDoublev(GL_MODELVIEW_MATRIX, m);
    // Rows of the 4 x 4 matrix are read with a stride of 4, where Rotation3 uses 3.
    gl.Rotated(aboutVertical, m[1], m[5], m[9]);
    gl.Rotated(aboutHorizontal, m[0], m[4], m[8]);
}

} // namespace surfaces
