#pragma once

#include "geometry/point3.h"

namespace surfaces {

// The Cardinal spline's four weights at the span parameter p in [0, 1] for
// the tension a, stored as floats: p2 = p p and p3 = p2 p rounded to floats,
// then each weight's terms added left to right in double.
void CardinalWeights(float tension, double p, float w[4]);

// ((w0 P0 + w1 P1) + w2 P2) + w3 P3, each weight widened to double.
Point3 Combine(const float w[4], const Point3 p[4]);

} // namespace surfaces
