#pragma once

#include "surfaces/test_nets.h"

#include <cfloat>

namespace surfaces {

namespace test_nets {

// Tolerance for the schemes that weight points with single-precision floats
// (Cardinal weights, triangular barycentric parameters): they agree with an
// exact formulation only to float precision, a few float ulps of the net's
// extent (their weights have absolute sums below 2).
inline double FloatWeightTolerance(const NetData& data)
{
    return 16 * FLT_EPSILON * NetExtent(data);
}

} // namespace test_nets

} // namespace surfaces
