#include "surfaces/beta_spline.h"

#include "surfaces/surface_engine.h"

namespace {

// ((w[0] p[0] + w[1] p[1]) + w[2] p[2]) + w[3] p[3].
Point3 WeightedSum(const double w[4], const Point3 p[4])
{
    return ((w[0] * p[0] + w[1] * p[1]) + w[2] * p[2]) + w[3] * p[3];
}

} // namespace

BetaBasis MakeBetaBasis(double beta1, double beta2)
{
    const double b2 = beta1 * beta1;
    const double b3 = b2 * beta1;
    BetaBasis basis {
        { { -2 * b3, (((b3 + b2) + beta1) + beta2) * 2, (((b2 + beta1) + beta2) + 1) * (-2), 2 },
            { 6 * b3, ((2 * b3 + 2 * b2) + beta2) * (-3), (2 * b2 + beta2) * 3, 0 },
            { -6 * b3, (6 * beta1) * (b2 - 1), 6 * beta1, 0 },
            { 2 * b3, (4 * b2 + 4 * beta1) + beta2, 2, 0 } },
        (((2 * b3 + 4 * b2) + 4 * beta1) + beta2) + 2,
    };
    return basis;
}

void SurfaceEngine::PatchMatrix(const double M[4][4], const Point3 G[4][4], Point3 R[4][4]) const
{
    Point3 T[4][4];
    for (int r = 0; r < 4; ++r) {
        for (int s = 0; s < 4; ++s) {
            const Point3 column[4] = { G[0][s], G[1][s], G[2][s], G[3][s] };
            T[r][s] = WeightedSum(M[r], column);
        }
    }
    for (int a = 0; a < 4; ++a)
        for (int b = 0; b < 4; ++b)
            R[a][b] = WeightedSum(M[b], T[a]);
}

// Patch (i, j) is (1/delta^2) [u^3 u^2 u 1] M G M^T [v^3 v^2 v 1]^T with
// G[k][l] = FantomV(i-2+k, j-2+l), k along u, l along v. Its sample (m, n) goes
// to Samp[(i-1)(SpanPtsU-1)+m][(j-1)(SpanPtsV-1)+n]; on a border shared by two
// patches the later one (larger i, then larger j) stands.
void SurfaceEngine::BetaSpline()
{
    const BetaBasis basis = MakeBetaBasis(Beta1, Beta2);
    const double delta2 = basis.delta * basis.delta;

    for (int i = 1; i < NetRows; ++i) {
        for (int j = 1; j < NetCols; ++j) {
            Point3 G[4][4];
            for (int k = -2; k <= 1; ++k)
                for (int l = -2; l <= 1; ++l)
                    G[k + 2][l + 2] = FantomV(i + k, j + l);
            Point3 R[4][4];
            PatchMatrix(basis.M, G, R);

            for (int m = 0; m < SpanPtsU; ++m) {
                const double u = static_cast<double>(m) / (SpanPtsU - 1);
                // u^3, u^2, u, 1, each over delta^2: the whole 1/delta^2 goes on
                // the u side. A zero delta^2 gives zero weights, so every sample
                // becomes the origin.
                double uWeights[4] = { 0, 0, 0, 0 };
                if (delta2 != 0) {
                    uWeights[0] = ((u * u) * u) / delta2;
                    uWeights[1] = (u * u) / delta2;
                    uWeights[2] = u / delta2;
                    uWeights[3] = 1 / delta2;
                }
                Point3 Q[4];
                for (int s = 0; s < 4; ++s) {
                    const Point3 column[4] = { R[0][s], R[1][s], R[2][s], R[3][s] };
                    Q[s] = WeightedSum(uWeights, column);
                }

                for (int n = 0; n < SpanPtsV; ++n) {
                    const double v = static_cast<double>(n) / (SpanPtsV - 1);
                    // Powers of v by repeated scaling of the point.
                    Samp[(i - 1) * (SpanPtsU - 1) + m][(j - 1) * (SpanPtsV - 1) + n]
                        = ((v * (v * (v * Q[0])) + v * (v * Q[1])) + v * Q[2]) + Q[3];
                }
            }
        }
    }
}
