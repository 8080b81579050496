#include "surfaces/beta_spline.h"

#include "surfaces/plain_forms.h"
#include "surfaces/simd/double_lanes.h"
#include "surfaces/simd/vector_clones.h"
#include "surfaces/surface_engine.h"

#include <algorithm>
#include <array>
#include <vector>

namespace surfaces {

namespace {

// ((w[0] p[0] + w[1] p[1]) + w[2] p[2]) + w[3] p[3].
Point3 WeightedSum(const double w[4], const Point3 p[4])
{
    return ((w[0] * p[0] + w[1] * p[1]) + w[2] * p[2]) + w[3] * p[3];
}

double Parameter(int index, int count)
{
    return static_cast<double>(index) / (count - 1);
}

// u^3, u^2, u, 1, each over delta^2: the whole 1/delta^2 goes on the u side.
// A zero delta^2 gives zero weights, so every sample becomes the origin.
std::array<double, 4> RowWeights(double u, double delta2)
{
    if (delta2 == 0)
        return { 0, 0, 0, 0 };
    return { ((u * u) * u) / delta2, (u * u) / delta2, u / delta2, 1 / delta2 };
}

// R = M G M^T of patch (i, j), G[k + 2][l + 2] = FantomV(i + k, j + l) for
// k, l = -2 .. 1.
void PatchProduct(const SurfaceEngine& engine, const BetaBasis& basis, int i, int j, Point3 R[4][4])
{
    Point3 G[4][4];
    for (int k = -2; k <= 1; ++k)
        for (int l = -2; l <= 1; ++l)
            G[k + 2][l + 2] = engine.FantomV(i + k, j + l);
    engine.PatchMatrix(basis.M, G, R);
}

// The column points of one sample row: Q[s] = ((w0 R[0][s] + w1 R[1][s])
// + w2 R[2][s]) + w3 R[3][s] with the row's u weights w.
void ColumnPoints(const std::array<double, 4>& w, const Point3 R[4][4], Point3 Q[4])
{
    for (int s = 0; s < 4; ++s) {
        const Point3 column[4] = { R[0][s], R[1][s], R[2][s], R[3][s] };
        Q[s] = WeightedSum(w.data(), column);
    }
}

// The patch product one coordinate at a time: r[c][a][b] is coordinate c of
// R[a][b].
struct PatchLanes {
    double r[3][4][4];

    explicit PatchLanes(const Point3 R[4][4])
    {
        for (int a = 0; a < 4; ++a)
            for (int b = 0; b < 4; ++b) {
                r[0][a][b] = R[a][b].x;
                r[1][a][b] = R[a][b].y;
                r[2][a][b] = R[a][b].z;
            }
    }
};

// One patch row: the column points (ColumnPoints, the four s as lanes), then
// the samples n = 0 .. count - 1 from them, four at a time and coordinate by
// coordinate, the powers of v applied by repeated scaling:
//   out[n] = ((v (v (v q0)) + v (v q1)) + v q2) + q3,
// each stored into target[n] straight from the registers. v holds whole
// lanes past count.
// Built for AVX2 where the processor has it (see vector_clones.h).
SURFACES_VECTOR_CLONES void PatchRow(const PatchLanes& patch, const std::array<double, 4>& w,
    const double* v, int count, Point3* target)
{
    double q[3][4];
    for (int c = 0; c < 3; ++c) {
        DoubleLanes weight[4], rows[4];
        for (int a = 0; a < 4; ++a) {
            FillLanes(weight[a], w[a]);
            DoubleLanes row;
            LoadLanes(row, patch.r[c][a]);
            rows[a] = row;
        }
        const DoubleLanes columns
            = ((weight[0] * rows[0] + weight[1] * rows[1]) + weight[2] * rows[2])
            + weight[3] * rows[3];
        StoreLanes(q[c], columns);
    }
    for (int n = 0; n < count; n += kDoubleLanes) {
        DoubleLanes vv;
        LoadLanes(vv, v + n);
        DoubleLanes out[3];
        for (int c = 0; c < 3; ++c) {
            DoubleLanes q0, q1, q2, q3;
            FillLanes(q0, q[c][0]);
            FillLanes(q1, q[c][1]);
            FillLanes(q2, q[c][2]);
            FillLanes(q3, q[c][3]);
            out[c] = ((vv * (vv * (vv * q0)) + vv * (vv * q1)) + vv * q2) + q3;
        }
        const int lanes = std::min(kDoubleLanes, count - n);
        for (int lane = 0; lane < lanes; ++lane)
            target[n + lane] = Point3(out[0][lane], out[1][lane], out[2][lane]);
    }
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
void BetaSplinePlain(SurfaceEngine& engine)
{
    const BetaBasis basis = MakeBetaBasis(engine.Beta1, engine.Beta2);
    const double delta2 = basis.delta * basis.delta;

    for (int i = 1; i < engine.NetRows; ++i) {
        for (int j = 1; j < engine.NetCols; ++j) {
            Point3 R[4][4];
            PatchProduct(engine, basis, i, j, R);

            for (int m = 0; m < engine.SpanPtsU; ++m) {
                Point3 Q[4];
                ColumnPoints(RowWeights(Parameter(m, engine.SpanPtsU), delta2), R, Q);

                for (int n = 0; n < engine.SpanPtsV; ++n) {
                    const double v = Parameter(n, engine.SpanPtsV);
                    // Powers of v by repeated scaling of the point.
                    engine.Samp[(i - 1) * (engine.SpanPtsU - 1) + m]
                               [(j - 1) * (engine.SpanPtsV - 1) + n]
                        = ((v * (v * (v * Q[0])) + v * (v * Q[1])) + v * Q[2]) + Q[3];
                }
            }
        }
    }
}

// The same patches with the repeated work done once: the u weights and the v
// values of every local sample, computed once per run instead of once per
// patch row; the samples of a patch row are then evaluated side by side.
// Patches and samples are written in the plain order, so on shared borders
// the same value stands.
void SurfaceEngine::BetaSpline()
{
    const BetaBasis basis = MakeBetaBasis(Beta1, Beta2);
    const double delta2 = basis.delta * basis.delta;
    std::vector<std::array<double, 4>> rowWeights(SpanPtsU);
    for (int m = 0; m < SpanPtsU; ++m)
        rowWeights[m] = RowWeights(Parameter(m, SpanPtsU), delta2);
    // Whole lanes past the last local sample, at further steps; never stored.
    std::vector<double> v((SpanPtsV + kDoubleLanes - 1) / kDoubleLanes * kDoubleLanes);
    for (int n = 0; n < static_cast<int>(v.size()); ++n)
        v[n] = Parameter(n, SpanPtsV);
    for (int i = 1; i < NetRows; ++i) {
        for (int j = 1; j < NetCols; ++j) {
            Point3 R[4][4];
            PatchProduct(*this, basis, i, j, R);
            const PatchLanes patch(R);
            for (int m = 0; m < SpanPtsU; ++m)
                PatchRow(patch, rowWeights[m], v.data(), SpanPtsV,
                    &Samp[(i - 1) * (SpanPtsU - 1) + m][(j - 1) * (SpanPtsV - 1)]);
        }
    }
}

} // namespace surfaces
