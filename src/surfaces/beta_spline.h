#pragma once

namespace surfaces {

// The basis matrix of the uniform cubic Beta-spline with bias beta1 and
// tension beta2.
//
//   M[r][a]: row r holds the coefficients of t^3, t^2, t, 1 (r = 0..3);
//            column a belongs to the a-th point of a 4-point neighbourhood.
//   delta  = 2 beta1^3 + 4 beta1^2 + 4 beta1 + beta2 + 2.
//
// The columns divided by delta are the four basis functions; rows 0..2 sum to
// 0 and row 3 to delta, so the basis values sum to 1 for every t.
struct BetaBasis {
    double M[4][4];
    double delta;
};

BetaBasis MakeBetaBasis(double beta1, double beta2);

} // namespace surfaces
