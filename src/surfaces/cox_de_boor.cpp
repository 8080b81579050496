#include "surfaces/cox_de_boor.h"

namespace surfaces {

namespace {

// One term of the recursion, (basis * numerator) / denominator: multiplied
// first and divided second; a zero knot difference contributes nothing.
double BlendTerm(double basis, double numerator, double denominator)
{
    if (denominator == 0)
        return 0;
    return basis * numerator / denominator;
}

} // namespace

double CoxDeBoor(const double* knots, int k, int i, double t)
{
    if (k == 0) {
        if (knots[i] > t)
            return 0;
        if (t >= knots[i + 1])
            return 0;
        return 1;
    }
    const double a
        = BlendTerm(CoxDeBoor(knots, k - 1, i, t), t - knots[i], knots[i + k] - knots[i]);
    const double b = BlendTerm(
        CoxDeBoor(knots, k - 1, i + 1, t), knots[i + k + 1] - t, knots[i + k + 1] - knots[i + 1]);
    return a + b;
}

} // namespace surfaces
