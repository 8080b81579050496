#include "surfaces/beta_spline.h"

#include "surfaces/plain_forms.h"
#include "surfaces/simd/aligned_doubles.h"
#include "surfaces/simd/double_lanes.h"
#include "surfaces/simd/vector_clones.h"
#include "surfaces/surface_engine.h"

#include <algorithm>
#include <array>
#include <cstddef>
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

namespace {

// The same patches with the repeated work done once: the u weights and the v
// values of every local sample, computed once per run instead of once per
// patch row; the samples of a patch row are then evaluated side by side.
// Patches and samples are written in the plain order, so on shared borders
// the same value stands. The path of grids whose spans have fewer than five
// samples along v, or one along u.
void PatchRowsBetaSpline(SurfaceEngine& engine, const BetaBasis& basis, double delta2)
{
    std::vector<std::array<double, 4>> rowWeights(engine.SpanPtsU);
    for (int m = 0; m < engine.SpanPtsU; ++m)
        rowWeights[m] = RowWeights(Parameter(m, engine.SpanPtsU), delta2);
    // Whole lanes past the last local sample, at further steps; never stored.
    std::vector<double> v((engine.SpanPtsV + kDoubleLanes - 1) / kDoubleLanes * kDoubleLanes);
    for (int n = 0; n < static_cast<int>(v.size()); ++n)
        v[n] = Parameter(n, engine.SpanPtsV);
    for (int i = 1; i < engine.NetRows; ++i) {
        for (int j = 1; j < engine.NetCols; ++j) {
            Point3 R[4][4];
            PatchProduct(engine, basis, i, j, R);
            const PatchLanes patch(R);
            for (int m = 0; m < engine.SpanPtsU; ++m)
                PatchRow(patch, rowWeights[m], v.data(), engine.SpanPtsV,
                    &engine.Samp[(i - 1) * (engine.SpanPtsU - 1) + m]
                                [(j - 1) * (engine.SpanPtsV - 1)]);
        }
    }
}

// The doubles of one patch product in the table of PatchProducts: R[a][b] as
// the lanes (x, y, z, x) at (a * 4 + b) * 4.
constexpr int kPatchDoubles = 16 * kDoubleLanes;

// The sizes of a run of SampleRows: the patches, the samples from one patch
// to the next (SpanPts - 1) and the rows and columns the patches fill.
struct BetaGrid {
    int patchRows, patchCols;
    int stepU, stepV;
    int rows, cols;
};

// R = M G M^T of every patch, as PatchMatrix forms it, each point as the
// lanes (x, y, z, x): every lane does the same operations, so the fourth lane
// repeats the first. extended holds the net with its clamped border, each
// point as four such lanes, extendedCols points to a row. Column s of the
// first product, T[r][s] = ((M[r][0] G[0][s] + M[r][1] G[1][s]) + M[r][2]
// G[2][s]) + M[r][3] G[3][s], depends on the patch row and the net column
// j - 2 + s only, so each is formed once per patch row, into columns
// (extendedCols times four points).
SURFACES_VECTOR_CLONES void PatchProducts(const double* extended, int extendedCols,
    const BetaBasis& basis, int patchRows, int patchCols, double* columns, double* products)
{
    DoubleLanes M[4][4];
    for (int r = 0; r < 4; ++r)
        for (int s = 0; s < 4; ++s)
            FillLanes(M[r][s], basis.M[r][s]);
    for (int pi = 0; pi < patchRows; ++pi) {
        // G[k][l] = FantomV(i - 2 + k, j - 2 + l) of patch (i, j) = (pi + 1,
        // pj + 1) is entry (pi + k, pj + l) of extended.
        for (int e = 0; e < extendedCols; ++e) {
            DoubleLanes G[4];
            SURFACES_UNROLL
            for (int k = 0; k < 4; ++k)
                LoadLanes(G[k], extended + ((pi + k) * extendedCols + e) * kDoubleLanes);
            SURFACES_UNROLL
            for (int r = 0; r < 4; ++r) {
                const DoubleLanes sum
                    = ((M[r][0] * G[0] + M[r][1] * G[1]) + M[r][2] * G[2]) + M[r][3] * G[3];
                StoreLanes(columns + (e * 4 + r) * kDoubleLanes, sum);
            }
        }
        for (int pj = 0; pj < patchCols; ++pj) {
            double* R = products + (pi * patchCols + pj) * kPatchDoubles;
            SURFACES_UNROLL
            for (int a = 0; a < 4; ++a) {
                // T[a][s] for s = 0 .. 3.
                DoubleLanes T[4];
                SURFACES_UNROLL
                for (int s = 0; s < 4; ++s)
                    LoadLanes(T[s], columns + ((pj + s) * 4 + a) * kDoubleLanes);
                SURFACES_UNROLL
                for (int b = 0; b < 4; ++b) {
                    const DoubleLanes sum
                        = ((M[b][0] * T[0] + M[b][1] * T[1]) + M[b][2] * T[2]) + M[b][3] * T[3];
                    StoreLanes(R + (a * 4 + b) * kDoubleLanes, sum);
                }
            }
        }
    }
}

// Q[k] = ((w0 R[0][k] + w1 R[1][k]) + w2 R[2][k]) + w3 R[3][k] of the patch
// product R with the row's u weights w, the column points of one patch for
// one sample row, in the lanes (x, y, z, x).
SURFACES_LANES_INLINE void ColumnLanes(const double* R, const DoubleLanes w[4], DoubleLanes Q[4])
{
    SURFACES_UNROLL
    for (int k = 0; k < 4; ++k) {
        DoubleLanes r0, r1, r2, r3;
        LoadLanes(r0, R + (0 * 4 + k) * kDoubleLanes);
        LoadLanes(r1, R + (1 * 4 + k) * kDoubleLanes);
        LoadLanes(r2, R + (2 * 4 + k) * kDoubleLanes);
        LoadLanes(r3, R + (3 * 4 + k) * kDoubleLanes);
        Q[k] = ((w[0] * r0 + w[1] * r1) + w[2] * r2) + w[3] * r3;
    }
}

// Four samples stored as they lie take three vectors; vector t holds the
// coordinates (x y z x), (y z x y) or (z x y z) for t = 0, 1, 2. The column
// points Q in the lanes of vector t.
template <int kVector>
SURFACES_LANES_INLINE void PointPattern(const DoubleLanes Q[4], DoubleLanes q[4])
{
    SURFACES_UNROLL
    for (int k = 0; k < 4; ++k) {
        if constexpr (kVector == 0) {
            q[k] = Q[k];
        } else {
            DoubleLanes yzxy, zxyz;
            OtherPointPatterns(Q[k], yzxy, zxyz);
            q[k] = kVector == 1 ? yzxy : zxyz;
        }
    }
}

// Vector t of four samples from their column points q in its pattern and
// their v values in the same pattern:
// out = ((v (v (v q0)) + v (v q1)) + v q2) + q3, lane by lane.
SURFACES_LANES_INLINE void SampleVector(const DoubleLanes q[4], const double* v, double* target)
{
    DoubleLanes vv;
    LoadLanes(vv, v);
    const DoubleLanes out = ((vv * (vv * (vv * q[0])) + vv * (vv * q[1])) + vv * q[2]) + q[3];
    StoreLanes(target, out);
}

// Lane `lane` of the first patch's vector, or (kDoubleLanes + lane) of the
// next patch's, for lane `lane` of vector kVector of four samples whose
// samples from kFirst on lie in the next patch (the lanes of the vectors
// hold samples (0 0 0 1), (1 1 2 2) and (2 3 3 3)).
constexpr long long PickLane(int vector, int lane, int first)
{
    return (vector * kDoubleLanes + lane) / 3 >= first ? kDoubleLanes + lane : lane;
}

// The column points of vector kVector of four samples whose samples from
// kFirst on lie in the next patch, each lane from its own patch.
template <int kFirst, int kVector>
SURFACES_LANES_INLINE void MixPoints(
    const DoubleLanes before[4], const DoubleLanes after[4], DoubleLanes mixed[4])
{
    DoubleLanes b[4], a[4];
    PointPattern<kVector>(before, b);
    PointPattern<kVector>(after, a);
    SURFACES_UNROLL
    for (int k = 0; k < 4; ++k)
        mixed[k] = __builtin_shufflevector(b[k], a[k], PickLane(kVector, 0, kFirst),
            PickLane(kVector, 1, kFirst), PickLane(kVector, 2, kFirst),
            PickLane(kVector, 3, kFirst));
}

// Four samples whose samples from kFirst on lie in the next patch, at v and
// target.
template <int kFirst>
SURFACES_LANES_INLINE void CrossingSamples(
    const DoubleLanes before[4], const DoubleLanes after[4], const double* v, double* target)
{
    DoubleLanes q[4];
    MixPoints<kFirst, 0>(before, after, q);
    SampleVector(q, v, target);
    MixPoints<kFirst, 1>(before, after, q);
    SampleVector(q, v + kDoubleLanes, target + kDoubleLanes);
    MixPoints<kFirst, 2>(before, after, q);
    SampleVector(q, v + 2 * kDoubleLanes, target + 2 * kDoubleLanes);
}

// Vector kVector of the `count` fours of samples from sample c on, all in the
// patch with column points Q.
template <int kVector>
SURFACES_LANES_INLINE void PatchVectors(
    const DoubleLanes Q[4], const double* v, double* target, int c, int count)
{
    DoubleLanes q[4];
    PointPattern<kVector>(Q, q);
    for (int g = 0; g < count; ++g) {
        const int at = 3 * (c + g * kDoubleLanes) + kVector * kDoubleLanes;
        SampleVector(q, v + at, target + at);
    }
}

// Every standing sample row of the grid. For row r the patch row is the last
// one holding it and m its local row, whose four u weights rowWeights holds at
// 4 m; the patches of the row follow one another, each with its column points
// in registers. The samples of a patch go four at a time from the samples' v
// values (table v, in the pattern of the samples), one vector of the three
// after another, so only the column points of one pattern are held. The
// column points of the next patch are formed before the samples of this one,
// so they are ready when the samples move on. Four samples that begin in one
// patch and end in the next take each lane's column points from its own
// patch. Needs stepV >= 4, so four samples touch at most two patches and the
// last four of a row lie in one patch.
SURFACES_VECTOR_CLONES void SampleRows(const BetaGrid& grid, const double* products,
    const double* rowWeights, const double* v, Point3* const* samp)
{
    for (int r = 0; r < grid.rows; ++r) {
        const int pi = std::min(r / grid.stepU, grid.patchRows - 1);
        const double* weights = rowWeights + 4 * (r - pi * grid.stepU);
        DoubleLanes w[4];
        for (int a = 0; a < 4; ++a)
            FillLanes(w[a], weights[a]);
        const double* rowProducts = products + pi * grid.patchCols * kPatchDoubles;
        double* target = &samp[r][0].x;
        DoubleLanes points[4];
        ColumnLanes(rowProducts, w, points);
        int c = 0;
        for (int pj = 0; pj < grid.patchCols; ++pj) {
            const bool last = pj + 1 == grid.patchCols;
            const int end = last ? grid.cols : (pj + 1) * grid.stepV;
            DoubleLanes next[4];
            if (!last)
                ColumnLanes(rowProducts + (pj + 1) * kPatchDoubles, w, next);
            const int count = (end - c) / kDoubleLanes;
            PatchVectors<0>(points, v, target, c, count);
            PatchVectors<1>(points, v, target, c, count);
            PatchVectors<2>(points, v, target, c, count);
            c += count * kDoubleLanes;
            if (last) {
                if (c < end) {
                    // Only the samples of the row.
                    double out[3 * kDoubleLanes];
                    DoubleLanes q[4];
                    PointPattern<0>(points, q);
                    SampleVector(q, v + 3 * c, out);
                    PointPattern<1>(points, q);
                    SampleVector(q, v + 3 * c + kDoubleLanes, out + kDoubleLanes);
                    PointPattern<2>(points, q);
                    SampleVector(q, v + 3 * c + 2 * kDoubleLanes, out + 2 * kDoubleLanes);
                    std::copy(out, out + 3 * (end - c), target + 3 * c);
                }
                break;
            }
            if (c < end) {
                switch (end - c) {
                case 1:
                    CrossingSamples<1>(points, next, v + 3 * c, target + 3 * c);
                    break;
                case 2:
                    CrossingSamples<2>(points, next, v + 3 * c, target + 3 * c);
                    break;
                default:
                    CrossingSamples<3>(points, next, v + 3 * c, target + 3 * c);
                    break;
                }
                c += kDoubleLanes;
            }
            for (int k = 0; k < 4; ++k)
                points[k] = next[k];
        }
    }
}
} // namespace

// Only the samples that stand are computed, a whole sample row at a time:
// sample (r, c) comes from the last patch the plain order writes it with, the
// largest patch row i and then the largest patch column j that hold it. The
// row is stored as it lies in memory, four samples in three vectors
// (x0 y0 z0 x1) (y1 z1 x2 y2) (z2 x3 y3 z3), with the v values and the column
// points laid out in the same pattern; four samples that reach into a second
// patch take each lane's column points from its own patch. The patch products are formed once per
// run, x, y and z side by side. Spans of fewer than five samples along v take the path of patch
// rows.
void SurfaceEngine::BetaSpline()
{
    const BetaBasis basis = MakeBetaBasis(Beta1, Beta2);
    const double delta2 = basis.delta * basis.delta;
    if (SpanPtsU < 2 || SpanPtsV - 1 < kDoubleLanes) {
        PatchRowsBetaSpline(*this, basis, delta2);
        return;
    }
    const int patchRows = NetRows - 1;
    const int patchCols = NetCols - 1;
    if (patchRows < 1 || patchCols < 1)
        return;
    BetaGrid grid;
    grid.patchRows = patchRows;
    grid.patchCols = patchCols;
    grid.stepU = SpanPtsU - 1;
    grid.stepV = SpanPtsV - 1;
    grid.rows = patchRows * grid.stepU + 1;
    grid.cols = patchCols * grid.stepV + 1;

    // One table for the run: the net with its clamped border of FantomV
    // points, each point as four lanes (x, y, z, x), point (p, q) of the net
    // at entry (p + 1, q + 1); the first products of a patch row; the patch
    // products; the u weights of every local row; v of every sample column,
    // three times, to the end of the last vector (lanes past the last column
    // are never stored).
    const int extendedCols = NetCols + 2;
    const size_t extendedCount = static_cast<size_t>(NetRows + 2) * extendedCols * kDoubleLanes;
    const size_t columnsCount = static_cast<size_t>(extendedCols) * 4 * kDoubleLanes;
    const size_t productsCount = static_cast<size_t>(patchRows) * patchCols * kPatchDoubles;
    const size_t weightsCount = static_cast<size_t>(SpanPtsU) * 4;
    const int groups = (grid.cols + kDoubleLanes - 1) / kDoubleLanes;
    const size_t vCount = static_cast<size_t>(groups) * kDoubleLanes * 3;
    AlignedDoubles table(extendedCount + columnsCount + productsCount + weightsCount + vCount);
    double* const extended = table.data();
    double* const columns = extended + extendedCount;
    double* const products = columns + columnsCount;
    double* const weights = products + productsCount;
    double* const v = weights + weightsCount;

    for (int p = -1; p <= NetRows; ++p)
        for (int q = -1; q <= NetCols; ++q) {
            const Point3 point = FantomV(p, q);
            double* lanes = extended + ((p + 1) * extendedCols + (q + 1)) * kDoubleLanes;
            lanes[0] = point.x;
            lanes[1] = point.y;
            lanes[2] = point.z;
            lanes[3] = point.x;
        }
    PatchProducts(extended, extendedCols, basis, patchRows, patchCols, columns, products);

    for (int m = 0; m < SpanPtsU; ++m) {
        const std::array<double, 4> w = RowWeights(Parameter(m, SpanPtsU), delta2);
        std::copy(w.begin(), w.end(), weights + 4 * m);
    }
    // Every patch but the first repeats the local v values of the first; only
    // the last one has a sample at local index stepV.
    for (int pj = 0, c = 0; pj < patchCols; ++pj) {
        const int count = pj + 1 == patchCols ? SpanPtsV : grid.stepV;
        for (int n = 0; n < count; ++n, ++c) {
            const double value = pj == 0 || n == grid.stepV ? Parameter(n, SpanPtsV) : v[3 * n];
            for (int t = 0; t < 3; ++t)
                v[3 * c + t] = value;
        }
    }
    std::fill(v + 3 * grid.cols, v + vCount, 0.0);
    SampleRows(grid, products, weights, v, Samp);
}

} // namespace surfaces
