#include "surfaces/cardinal_weights.h"

namespace surfaces {

// The four Cardinal weights of parameter p (u or v) for tension a.
// p2 = p p and p3 = p2 p are rounded to floats; a, p2 and p3 are then widened
// to double, each weight adds its terms left to right in double and is stored
// as a float. In double, 2 - a, a - 3, 3 - 2a and a - 2 are exact for a = 0
// and for every float a >= 2^-28, so the weights are exactly (0, 1, 0, 0) at
// p = 0 and exactly (0, 0, 1, 0) at p = 1, and both ends of every span fall on
// their net points, the last net row and column included. (In float those
// sums round for 52 of the scroll bar's 101 tensions, a = 0.6 among them, and
// the weights at p = 1 would miss by up to 1.2e-7.) Only a typed tension below
// 2^-28 can round a - 3 in double, leaving w1 up to 2^-52 off 0 at p = 1.
void CardinalWeights(float tension, double p, float w[4])
{
    const double a = tension;
    const double p2 = static_cast<float>(p * p);
    const double p3 = static_cast<float>(p2 * p);
    w[0] = static_cast<float>(-a * p3 + 2 * a * p2 - a * p);
    w[1] = static_cast<float>((2 - a) * p3 + (a - 3) * p2 + 1);
    w[2] = static_cast<float>((3 - 2 * a) * p2 + (a - 2) * p3 + a * p);
    w[3] = static_cast<float>(a * p3 - a * p2);
}

// ((w0 P0 + w1 P1) + w2 P2) + w3 P3, each weight widened to double.
Point3 Combine(const float w[4], const Point3 p[4])
{
    return ((static_cast<double>(w[0]) * p[0] + static_cast<double>(w[1]) * p[1])
               + static_cast<double>(w[2]) * p[2])
        + static_cast<double>(w[3]) * p[3];
}

} // namespace surfaces
