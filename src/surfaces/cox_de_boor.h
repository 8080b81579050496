#pragma once

namespace surfaces {

// The cubic B-spline is evaluated at this parameter instead of 1: its basis
// is zero at 1, since every span is open at its right end.
constexpr double kLastBSplineParameter = 0.9999999999;

// Cox-de Boor recursion N(i,k)(t) over the knots, plain (no table). Degree 0
// is 1 on [knots[i], knots[i+1]) and 0 elsewhere; each term is
// (basis * numerator) / denominator, multiplied first and divided second, and
// a zero knot difference contributes nothing.
double CoxDeBoor(const double* knots, int k, int i, double t);

} // namespace surfaces
