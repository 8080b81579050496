#include "surfaces/beta_spline.h"

#include "surfaces/plain_forms.h"
#include "surfaces/simd/aligned_doubles.h"
#include "surfaces/simd/double_lanes.h"
#include "surfaces/simd/vector_clones.h"
#include "surfaces/surface_engine.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <utility>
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

// The doubles of one column point in the table of SampleRows: x y z x y z x,
// so that its three patterns of four stored samples, (x y z x), (y z x y) and
// (z x y z), are the four doubles from 0, 1 and 2; stored as (x y z x) at 0
// and at 3, without turning lanes. The doubles of the four points of a row.
constexpr int kPointDoubles = 2 * kDoubleLanes;
constexpr int kRowPoints = 4 * kPointDoubles;

// The column points of one patch (product R) for `rows` sample rows whose u
// weights rowWeights holds four to a row, each in all four lanes, into
// points, kRowPoints to a row.
SURFACES_LANES_INLINE void PatchColumnPoints(
    const double* R, const double* rowWeights, int rows, double* points)
{
    for (int m = 0; m < rows; ++m) {
        DoubleLanes w[4];
        SURFACES_UNROLL
        for (int a = 0; a < 4; ++a)
            LoadLanes(w[a], rowWeights + (4 * m + a) * kDoubleLanes);
        DoubleLanes Q[4];
        ColumnLanes(R, w, Q);
        double* row = points + m * kRowPoints;
        SURFACES_UNROLL
        for (int k = 0; k < 4; ++k) {
            StoreLanes(row + k * kPointDoubles, Q[k]);
            StoreLanes(row + k * kPointDoubles + 3, Q[k]);
        }
    }
}

// One vector of samples from their v values vv and their column points q0 ..
// q3 in the same pattern: ((v (v (v q0)) + v (v q1)) + v q2) + q3, lane by
// lane.
SURFACES_LANES_INLINE void SampleLanes(const DoubleLanes& vv, const DoubleLanes& q0,
    const DoubleLanes& q1, const DoubleLanes& q2, const DoubleLanes& q3, DoubleLanes& out)
{
    out = ((vv * (vv * (vv * q0)) + vv * (vv * q1)) + vv * q2) + q3;
}

// The vector of samples at target from the v values vv and the column points
// of a row at q, in the pattern q starts.
SURFACES_LANES_INLINE void StripVector(const DoubleLanes& vv, const double* q, double* target)
{
    DoubleLanes q0, q1, q2, q3, out;
    LoadLanes(q0, q);
    LoadLanes(q1, q + kPointDoubles);
    LoadLanes(q2, q + 2 * kPointDoubles);
    LoadLanes(q3, q + 3 * kPointDoubles);
    SampleLanes(vv, q0, q1, q2, q3, out);
    StoreLanes(target, out);
}

// The column points of one row for a vector whose lanes from kFirst on lie
// in the next patch: each lane's from its own patch, before (b) or after (a),
// in the pattern the two start.
template <int kFirst>
SURFACES_LANES_INLINE void CrossingVector(
    const DoubleLanes& vv, const double* b, const double* a, double* target)
{
    DoubleLanes q[4];
    SURFACES_UNROLL
    for (int k = 0; k < 4; ++k) {
        DoubleLanes bk, ak;
        LoadLanes(bk, b + k * kPointDoubles);
        LoadLanes(ak, a + k * kPointDoubles);
        q[k] = __builtin_shufflevector(bk, ak, 0, kFirst <= 1 ? 5 : 1, kFirst <= 2 ? 6 : 2, 7);
    }
    DoubleLanes out;
    SampleLanes(vv, q[0], q[1], q[2], q[3], out);
    StoreLanes(target, out);
}

// The most vectors of one strip: their v values take that many registers.
constexpr int kStripVectors = 13;

// Cases count, count - 1, ... 1 of a switch on a strip's count of vectors,
// each doing step(j) for its vector j = case - 1 and falling through to the
// next, so that a strip of any count is one jump into straight code whose
// vector indices are constants (its v values stay in registers).
#define BETA_STRIP_CASE(j, step)                                                                   \
    case (j) + 1:                                                                                  \
        step(j);                                                                                   \
        [[fallthrough]];
#define BETA_STRIP_CASES(step)                                                                     \
    BETA_STRIP_CASE(12, step)                                                                      \
    BETA_STRIP_CASE(11, step)                                                                      \
    BETA_STRIP_CASE(10, step)                                                                      \
    BETA_STRIP_CASE(9, step)                                                                       \
    BETA_STRIP_CASE(8, step)                                                                       \
    BETA_STRIP_CASE(7, step)                                                                       \
    BETA_STRIP_CASE(6, step)                                                                       \
    BETA_STRIP_CASE(5, step)                                                                       \
    BETA_STRIP_CASE(4, step)                                                                       \
    BETA_STRIP_CASE(3, step)                                                                       \
    BETA_STRIP_CASE(2, step)                                                                       \
    BETA_STRIP_CASE(1, step)                                                                       \
    BETA_STRIP_CASE(0, step)                                                                       \
    default:                                                                                       \
        break;
static_assert(kStripVectors == 13, "BETA_STRIP_CASES has a case for each vector of a strip");

// The `count` (at most kStripVectors) vectors from vector `first` of `rows`
// sample rows from samp on, all in the patch whose column points for these
// rows are points; with kFirst > 0 also the vector before them, whose lanes
// from kFirst on lie in this patch and the others in the patch before (column
// points before). The v values of the vectors, the same on every row, stay in
// registers while the rows go by; vector `first` has pattern first mod 3, the
// next ones the patterns after it in turn.
template <int kFirst>
SURFACES_LANES_INLINE void StripRows(const double* before, const double* points, int count,
    const double* v, Point3* const* samp, int rows, int first)
{
    const int at = first * kDoubleLanes;
    const int firstPattern = first % 3;
    DoubleLanes vv[kStripVectors] = {};
#define BETA_LOAD_V(j) LoadLanes(vv[j], v + at + (j)*kDoubleLanes)
    switch (count) {
        BETA_STRIP_CASES(BETA_LOAD_V)
    }
#undef BETA_LOAD_V
    const int crossingPattern = (firstPattern + 2) % 3;
    DoubleLanes crossingV;
    if constexpr (kFirst > 0)
        LoadLanes(crossingV, v + at - kDoubleLanes);
    const double* q[3];
    for (int s = 0; s < 3; ++s)
        q[s] = points + (firstPattern + s) % 3;
    for (int m = 0; m < rows; ++m) {
        double* target = &samp[m][0].x + at;
        const int row = m * kRowPoints;
        if constexpr (kFirst > 0)
            CrossingVector<kFirst>(crossingV, before + crossingPattern + row,
                points + crossingPattern + row, target - kDoubleLanes);
#define BETA_STRIP_VECTOR(j) StripVector(vv[j], q[(j) % 3] + row, target + (j)*kDoubleLanes)
        switch (count) {
            BETA_STRIP_CASES(BETA_STRIP_VECTOR)
        }
#undef BETA_STRIP_VECTOR
    }
}
#undef BETA_STRIP_CASES
#undef BETA_STRIP_CASE

// `count` vectors from vector `first` of each of `rows` rows, all in the
// patch with column points points, and with kFirst > 0 the vector before them
// that reaches into the patch before (column points before), in strips of at
// most kStripVectors of about the same length.
template <int kFirst>
SURFACES_LANES_INLINE void PatchStrips(const double* before, const double* points, const double* v,
    Point3* const* samp, int rows, int first, int count)
{
    constexpr int kCrossing = kFirst > 0 ? 1 : 0;
    if (count + kCrossing == 0)
        return;
    int strips = (count + kCrossing + kStripVectors - 1) / kStripVectors;
    const int size = (count + kCrossing + strips - 1) / strips - kCrossing;
    StripRows<kFirst>(before, points, size, v, samp, rows, first);
    first += size;
    count -= size;
    for (--strips; strips > 0; --strips) {
        const int next = (count + strips - 1) / strips;
        StripRows<0>(before, points, next, v, samp, rows, first);
        first += next;
        count -= next;
    }
}

// The first kLanes doubles of the vector at double `at` of `rows` rows, the
// last doubles of each row.
template <int kLanes>
SURFACES_LANES_INLINE void TailRows(
    const double* points, int pattern, const double* v, Point3* const* samp, int rows, int at)
{
    DoubleLanes vv;
    LoadLanes(vv, v + at);
    const double* q = points + pattern;
    for (int m = 0; m < rows; ++m) {
        DoubleLanes q0, q1, q2, q3, out;
        LoadLanes(q0, q + m * kRowPoints);
        LoadLanes(q1, q + m * kRowPoints + kPointDoubles);
        LoadLanes(q2, q + m * kRowPoints + 2 * kPointDoubles);
        LoadLanes(q3, q + m * kRowPoints + 3 * kPointDoubles);
        SampleLanes(vv, q0, q1, q2, q3, out);
        std::memcpy(&samp[m][0].x + at, &out, kLanes * sizeof(double));
    }
}

// Every sample of the grid, a patch row and a patch at a time, each patch in
// strips down its rows. A sample row is stored as it lies, four samples in
// three vectors (x0 y0 z0 x1) (y1 z1 x2 y2) (z2 x3 y3 z3), vector g of the row
// (at double 4 g) in pattern g mod 3, with the v values (table v, in the
// pattern of the samples) and the column points in the same pattern. Sample
// (r, c) comes from the last patch that holds it, so a patch row holds its
// rows but the last (the next one's first), save the last patch row, and a
// patch its columns but the last, save the last patch. The patch products of
// a patch row are formed first (rowProducts, from the clamped net extended
// and the first products in columns), then the column points of a patch for
// all its rows (points, two tables of rows + 1 rows, this patch's and the one
// before); then the vectors of the patch's rows go in strips: a few vectors
// at a time down all the rows, their v values in registers, the column points
// of each row loaded with the multiplies. A vector whose lanes reach from the
// patch before into this one goes in the first strip of this one and takes
// each lane's column points from its own patch; the last vector of a row
// stores only the row's doubles. Needs stepV >= 2, so a vector touches at most
// two patches.
SURFACES_VECTOR_CLONES void SampleRows(const BetaGrid& grid, const BetaBasis& basis,
    const double* extended, int extendedCols, double* columns, double* rowProducts,
    const double* rowWeights, const double* v, Point3* const* samp, double* points)
{
    const int width = 3 * grid.cols;
    const int tableDoubles = (grid.stepU + 1) * kRowPoints;
    for (int pi = 0; pi < grid.patchRows; ++pi) {
        const int rows = pi + 1 == grid.patchRows ? grid.stepU + 1 : grid.stepU;
        Point3* const* rowSamp = samp + pi * grid.stepU;
        PatchProducts(extended + pi * extendedCols * kDoubleLanes, extendedCols, basis, 1,
            grid.patchCols, columns, rowProducts);
        double* before = points;
        double* after = points + tableDoubles;
        for (int pj = 0; pj < grid.patchCols; ++pj) {
            const bool last = pj + 1 == grid.patchCols;
            PatchColumnPoints(rowProducts + pj * kPatchDoubles, rowWeights, rows, after);
            const int begin = 3 * pj * grid.stepV;
            const int end = last ? width : 3 * (pj + 1) * grid.stepV;
            const int first = (begin + kDoubleLanes - 1) / kDoubleLanes;
            const int count = end / kDoubleLanes - first;
            switch (begin % kDoubleLanes) {
            case 1:
                PatchStrips<1>(before, after, v, rowSamp, rows, first, count);
                break;
            case 2:
                PatchStrips<2>(before, after, v, rowSamp, rows, first, count);
                break;
            case 3:
                PatchStrips<3>(before, after, v, rowSamp, rows, first, count);
                break;
            default:
                PatchStrips<0>(before, after, v, rowSamp, rows, first, count);
                break;
            }
            const int full = end / kDoubleLanes;
            if (last) {
                const int tailAt = full * kDoubleLanes;
                switch (end - tailAt) {
                case 1:
                    TailRows<1>(after, full % 3, v, rowSamp, rows, tailAt);
                    break;
                case 2:
                    TailRows<2>(after, full % 3, v, rowSamp, rows, tailAt);
                    break;
                case 3:
                    TailRows<3>(after, full % 3, v, rowSamp, rows, tailAt);
                    break;
                default:
                    break;
                }
            }
            std::swap(before, after);
        }
    }
}
} // namespace

// Only the samples that stand are computed: sample (r, c) comes from the last
// patch the plain order writes it with, the largest patch row i and then the
// largest patch column j that hold it. The rows are stored as they lie in
// memory, four samples in three vectors (x0 y0 z0 x1) (y1 z1 x2 y2)
// (z2 x3 y3 z3), with the v values and the column points laid out in the same
// pattern, each patch in strips of vectors down its sample rows (SampleRows);
// a vector that reaches into a second patch takes each lane's column points
// from its own patch. The patch products are formed once per patch row, x, y
// and z side by side. Spans of fewer than five samples along v take the path
// of patch rows.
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
    const size_t productsCount = static_cast<size_t>(patchCols) * kPatchDoubles;
    const size_t weightsCount = static_cast<size_t>(SpanPtsU) * 4 * kDoubleLanes;
    const int groups = (grid.cols + kDoubleLanes - 1) / kDoubleLanes;
    const size_t vCount = static_cast<size_t>(groups) * kDoubleLanes * 3;
    const size_t pointsCount = static_cast<size_t>(2) * SpanPtsU * kRowPoints;
    AlignedDoubles table(
        extendedCount + columnsCount + productsCount + weightsCount + vCount + pointsCount);
    double* const points = table.data();
    double* const extended = points + pointsCount;
    double* const columns = extended + extendedCount;
    double* const products = columns + columnsCount;
    double* const weights = products + productsCount;
    double* const v = weights + weightsCount;

    for (int p = -1; p <= NetRows; ++p)
        for (int q = -1; q <= NetCols; ++q) {
            const Point3& point = Net[std::clamp(p, 0, NetRows - 1)][std::clamp(q, 0, NetCols - 1)];
            double* lanes = extended + ((p + 1) * extendedCols + (q + 1)) * kDoubleLanes;
            lanes[0] = point.x;
            lanes[1] = point.y;
            lanes[2] = point.z;
            lanes[3] = point.x;
        }

    for (int m = 0; m < SpanPtsU; ++m) {
        const std::array<double, 4> w = RowWeights(Parameter(m, SpanPtsU), delta2);
        for (int a = 0; a < 4; ++a)
            std::fill_n(weights + (4 * m + a) * kDoubleLanes, kDoubleLanes, w[a]);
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
    SampleRows(grid, basis, extended, extendedCols, columns, products, weights, v, Samp, points);
}

} // namespace surfaces
