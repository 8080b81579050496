#pragma once

namespace surfaces {

// Fills the n + 6 entries of the clamped uniform cubic knot vector for n >= 4
// control points:
//
//   entry:  0 1 2 | 3     4        ...  n    | n+1 ... n+5
//   value:  0 0 0 | 0  1/(n-3)     ...  1    |  1  ...  1
//
// in the order: entries 0..2, then n+1..n+5, then the run 3..n (q / (n-3) as a
// quotient of integers). Entries 0..n+3 are the knots of the cubic basis;
// n+4 and n+5 are filled but never read.
inline void FillClampedKnots(double* knots, int n)
{
    for (int q = 0; q <= 2; ++q)
        knots[q] = 0;
    for (int q = n + 1; q <= n + 5; ++q)
        knots[q] = 1;
    for (int q = 0; q <= n - 3; ++q)
        knots[3 + q] = static_cast<double>(q) / (n - 3);
}

} // namespace surfaces
