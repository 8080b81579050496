#include "surfaces/de_casteljau.h"
#include "surfaces/plain_forms.h"
#include "surfaces/simd/double_lanes.h"
#include "surfaces/simd/sample_lanes.h"
#include "surfaces/simd/vector_clones.h"
#include "surfaces/surface_engine.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace surfaces {

// The tensor-product Bezier patch of the whole net, in two passes:
//
//   pass 1: net row i, as a Bezier curve along v, at every sample column k
//           -> parked in the stride row (SpanPtsU - 1) * i
//   pass 2: sample column j, as a Bezier curve along u through the parked
//           points of that column, at every sample row l -> Samp[l][j]
//
// The stride rows run from sample row 0 to sample row SampRows - 1, so pass 2
// copies a column's parked points before it overwrites any sample of it.

namespace {

// Inlines a lambda of a loop built twice into each build of that loop.
#define SURFACES_LANES_LAMBDA __attribute__((always_inline))

double Parameter(int index, int count)
{
    return static_cast<double>(index) / (count - 1);
}

void ParkNetRowCurves(NetData& data)
{
    const int stride = data.SpanPtsU - 1;
    std::vector<Point3> work(data.NetCols);
    for (int i = 0; i < data.NetRows; ++i) {
        for (int k = 0; k < data.SampCols; ++k) {
            const double t = Parameter(k, data.SampCols);
            std::copy(data.Net[i], data.Net[i] + data.NetCols, work.begin());
            data.Samp[stride * i][k] = DeCasteljau(work.data(), data.NetCols, t);
        }
    }
}

void EvaluateColumnsAlongU(NetData& data)
{
    const int stride = data.SpanPtsU - 1;
    std::vector<Point3> work(data.NetRows);
    std::vector<Point3> column(data.NetRows);
    for (int j = 0; j < data.SampCols; ++j) {
        for (int k = 0; k < data.NetRows; ++k)
            column[k] = data.Samp[stride * k][j];
        for (int l = 0; l < data.SampRows; ++l) {
            const double t = Parameter(l, data.SampRows);
            work = column;
            data.Samp[l][j] = DeCasteljau(work.data(), data.NetRows, t);
        }
    }
}

// One coordinate of n curves' control points side by side: lane c of point k
// is at [k * lanes + c].
//
// The de Casteljau step of every lane at the same t, in the order of
// DeCasteljau (level r outer, point k inner), so each lane meets exactly the
// operations of its own curve; the curve points are left in point 0. Built
// for AVX2 where the processor has it (see vector_clones.h).
SURFACES_VECTOR_CLONES void DeCasteljauLanes(double* p, int points, int lanes, double t)
{
    for (int r = 0; r <= points - 2; ++r)
        for (int k = 0; k <= points - r - 2; ++k) {
            double* low = p + static_cast<std::size_t>(k) * lanes;
            const double* high = low + lanes;
            for (int c = 0; c < lanes; ++c)
                low[c] = low[c] + t * (high[c] - low[c]);
        }
}

// The parked points of every sample column as pass 1 leaves them: point k of
// column j (the stride row k at column j) is lane k * SampCols + j.
SampleLanes ParkedColumns(const NetData& data)
{
    const int stride = data.SpanPtsU - 1;
    const int lanes = data.SampCols;
    SampleLanes parked(data.NetRows * lanes);
    for (int k = 0; k < data.NetRows; ++k)
        for (int j = 0; j < lanes; ++j) {
            const Point3& p = data.Samp[stride * k][j];
            parked[0][k * lanes + j] = p.x;
            parked[1][k * lanes + j] = p.y;
            parked[2][k * lanes + j] = p.z;
        }
    return parked;
}

// Pass 2 with every column of one sample row at a time: the same curve
// evaluations, side by side, which lets the compiler use vector arithmetic.
void EvaluateRowsAlongU(NetData& data)
{
    const SampleLanes parked = ParkedColumns(data);
    const int lanes = data.SampCols;
    const int size = data.NetRows * lanes;
    SampleLanes work(size);
    for (int l = 0; l < data.SampRows; ++l) {
        const double t = Parameter(l, data.SampRows);
        for (int c = 0; c < 3; ++c) {
            std::copy(parked[c], parked[c] + size, work[c]);
            DeCasteljauLanes(work[c], data.NetRows, lanes, t);
        }
        work.StoreTo(data.Samp[l], lanes);
    }
}

// The viewer's net has six points per row and column; its curves are
// evaluated with the points in registers.
constexpr int kRegisterPoints = 6;

// The fast form works on the grids' own layout: a row of Samp is a plain
// array of 3 * SampCols doubles (x, y and z of column 0, then of column 1, and
// so on), and so is each row of parked points. Four doubles side by side are
// then (x0 y0 z0 x1) (y1 z1 x2 y2) (z2 x3 y3 z3) for four columns, each lane
// one coordinate of its own curve, and a vector of results is stored straight
// into the grid.
int RowDoubles(const NetData& data)
{
    return 3 * data.SampCols;
}

// The doubles of a parked row, rounded up to whole groups of three vectors
// (four columns, one turn of the lane pattern); the extra lanes compute values
// that are never stored into the grid.
int ParkedWidth(const NetData& data)
{
    constexpr int kGroup = 3 * kDoubleLanes;
    return (RowDoubles(data) + kGroup - 1) / kGroup * kGroup;
}

// The first level of every curve steps from the same two points p[k] and
// p[k + 1] at every t: their difference is formed once, and the step is
// p[k] + t * difference, the same operations on the same values. Pass 2 reads
// its points from blocks, one per vector of a sample row: the five points
// p[0 .. 4] and then the five differences p[k + 1] - p[k], four doubles each.
constexpr int kBlockVectors = 2 * (kRegisterPoints - 1);
constexpr int kBlockDoubles = kBlockVectors * kDoubleLanes;

// The vectors of a sample row start at 0, 4, 8, ...; the last one ends at the
// row's end, so it may overlap the one before it and then stores the same
// bits again.
int RowVectors(const NetData& data)
{
    return (RowDoubles(data) + kDoubleLanes - 1) / kDoubleLanes;
}

SURFACES_LANES_INLINE int VectorStart(int v, int lastStart)
{
    const int start = v * kDoubleLanes;
    return start < lastStart ? start : lastStart;
}

// One de Casteljau step, low + t (high - low), in the order of DeCasteljau.
SURFACES_LANES_INLINE void Step(
    DoubleLanes& result, const DoubleLanes& low, const DoubleLanes& high, const DoubleLanes& t)
{
    result = low + t * (high - low);
}

// One level of de Casteljau's algorithm: the n - 1 nodes of the next level
// from the n nodes of this one, node k from nodes k and k + 1 as in
// DeCasteljau, so every lane gets the bits of its own curve.
template <int kNodes>
SURFACES_LANES_INLINE void Level(
    const DoubleLanes nodes[kNodes], const DoubleLanes& t, DoubleLanes next[kNodes - 1])
{
    SURFACES_UNROLL
    for (int k = 0; k < kNodes - 1; ++k)
        Step(next[k], nodes[k], nodes[k + 1], t);
}

// The first level from a block: five points, then their five differences.
SURFACES_LANES_INLINE void FirstLevel(
    const double* block, const DoubleLanes& t, DoubleLanes next[5])
{
    SURFACES_UNROLL
    for (int k = 0; k < kRegisterPoints - 1; ++k) {
        DoubleLanes point, difference;
        LoadLanes(point, block + k * kDoubleLanes);
        LoadLanes(difference, block + (kRegisterPoints - 1 + k) * kDoubleLanes);
        next[k] = point + t * difference;
    }
}

// A block from the six points p[k] at p + k * stride.
SURFACES_LANES_INLINE void StoreBlock(const double* p, int stride, double* block)
{
    for (int k = 0; k < kRegisterPoints - 1; ++k) {
        DoubleLanes low, high;
        LoadLanes(low, p + k * stride);
        LoadLanes(high, p + (k + 1) * stride);
        const DoubleLanes difference = high - low;
        StoreLanes(block + k * kDoubleLanes, low);
        StoreLanes(block + (kRegisterPoints - 1 + k) * kDoubleLanes, difference);
    }
}

// Vectors 0 .. count - 1 of independent six-point curves, software-pipelined
// in four stages: one pass of the loop runs the last two levels of vector
// v - 3, level 2 of vector v - 2, level 1 of vector v - 1 and level 0 of
// vector v. The chain of one curve is five dependent levels long; this way
// the processor always has steps at hand whose operands are ready, and the
// 12 nodes carried from pass to pass stay in registers. parameter(v, t) gives
// the parameters of vector v, first(v, t, a) its level 0, store(v, point)
// takes its curve points.
template <class Parameter, class First, class Store>
SURFACES_LANES_INLINE void PipelinedCurves(
    int count, const Parameter& parameter, const First& first, const Store& store)
{
    DoubleLanes a[5], b[4], c[3];
    const auto level0 = [&](int v) SURFACES_LANES_LAMBDA {
        DoubleLanes t;
        parameter(v, t);
        first(v, t, a);
    };
    const auto level1 = [&](int v) SURFACES_LANES_LAMBDA {
        DoubleLanes t;
        parameter(v, t);
        Level<5>(a, t, b);
    };
    const auto level2 = [&](int v) SURFACES_LANES_LAMBDA {
        DoubleLanes t;
        parameter(v, t);
        Level<4>(b, t, c);
    };
    const auto levels34 = [&](int v) SURFACES_LANES_LAMBDA {
        DoubleLanes t, d[2], point;
        parameter(v, t);
        Level<3>(c, t, d);
        Level<2>(d, t, &point);
        store(v, point);
    };
    if (count < 3) {
        for (int v = 0; v < count; ++v) {
            level0(v);
            level1(v);
            level2(v);
            levels34(v);
        }
        return;
    }
    level0(0);
    level1(0);
    level0(1);
    level2(0);
    level1(1);
    level0(2);
    for (int v = 3; v < count; ++v) {
        levels34(v - 3);
        level2(v - 2);
        level1(v - 1);
        level0(v);
    }
    levels34(count - 3);
    level2(count - 2);
    level1(count - 1);
    levels34(count - 2);
    level2(count - 1);
    levels34(count - 1);
}

// Pass 1 for the viewer's net: coordinate c of net row i's curve at the
// parameter of column k goes to parked[i * width + 3 * k + c] instead of the
// stride row, the point that pass 2 of the plain form reads back, with the same
// bits; then the blocks of pass 2 from those rows. Lane m of vector r of a
// group of three holds coordinate (4 r + m) % 3, so each net point is laid out
// in three patterns (three blocks in netBlocks), and the parameters in a table
// of the same layout. The net blocks are the caller's: from an array of its
// own the compiler copies the block of every vector before using it.
SURFACES_VECTOR_CLONES void ParkRowCurvesInRegisters(
    const NetData& data, int width, double* parked, double* netBlocks, double* blocks)
{
    std::vector<double> parameters(width, 0.0);
    for (int k = 0; k < data.SampCols; ++k) {
        const double t = Parameter(k, data.SampCols);
        for (int c = 0; c < 3; ++c)
            parameters[3 * k + c] = t;
    }
    for (int i = 0; i < data.NetRows; ++i) {
        double patterns[3][kRegisterPoints][kDoubleLanes];
        for (int r = 0; r < 3; ++r)
            for (int n = 0; n < kRegisterPoints; ++n) {
                const Point3& p = data.Net[i][n];
                const double coordinates[3] = { p.x, p.y, p.z };
                for (int m = 0; m < kDoubleLanes; ++m)
                    patterns[r][n][m] = coordinates[(kDoubleLanes * r + m) % 3];
            }
        for (int r = 0; r < 3; ++r)
            StoreBlock(patterns[r][0], kDoubleLanes, netBlocks + r * kBlockDoubles);
        double* target = parked + i * width;
        PipelinedCurves(
            width / kDoubleLanes,
            [&](int v, DoubleLanes& t)
                SURFACES_LANES_LAMBDA { LoadLanes(t, parameters.data() + v * kDoubleLanes); },
            [&](int v, const DoubleLanes& t, DoubleLanes a[5])
                SURFACES_LANES_LAMBDA { FirstLevel(netBlocks + v % 3 * kBlockDoubles, t, a); },
            [&](int v, const DoubleLanes& point)
                SURFACES_LANES_LAMBDA { StoreLanes(target + v * kDoubleLanes, point); });
    }
    const int lastStart = RowDoubles(data) - kDoubleLanes;
    for (int v = 0; v < RowVectors(data); ++v)
        StoreBlock(parked + VectorStart(v, lastStart), width, blocks + v * kBlockDoubles);
}

// Pass 2 for the viewer's net: every sample row at its t, from the blocks,
// stored straight into the row.
SURFACES_VECTOR_CLONES void EvaluateRowsInRegisters(NetData& data, const double* blocks)
{
    const int lastStart = RowDoubles(data) - kDoubleLanes;
    for (int l = 0; l < data.SampRows; ++l) {
        DoubleLanes t;
        FillLanes(t, Parameter(l, data.SampRows));
        double* row = reinterpret_cast<double*>(data.Samp[l]);
        PipelinedCurves(
            RowVectors(data), [&](int, DoubleLanes& tv) SURFACES_LANES_LAMBDA { tv = t; },
            [&](int v, const DoubleLanes& tv, DoubleLanes a[5])
                SURFACES_LANES_LAMBDA { FirstLevel(blocks + v * kBlockDoubles, tv, a); },
            [&](int v, const DoubleLanes& point)
                SURFACES_LANES_LAMBDA { StoreLanes(row + VectorStart(v, lastStart), point); });
    }
}

} // namespace

void MyBezierPlain(SurfaceEngine& engine)
{
    ParkNetRowCurves(engine);
    EvaluateColumnsAlongU(engine);
}

void SurfaceEngine::MyBezier()
{
    if (NetRows == kRegisterPoints && NetCols == kRegisterPoints && SampCols >= 2) {
        // Every stride row is rewritten by pass 2, so pass 1 need not store
        // its points there first.
        const int width = ParkedWidth(*this);
        const int rows = kRegisterPoints * width;
        const int netBlocks = 3 * kBlockDoubles;
        const std::unique_ptr<double[]> parked(
            new double[rows + netBlocks + RowVectors(*this) * kBlockDoubles]);
        double* blocks = parked.get() + rows + netBlocks;
        ParkRowCurvesInRegisters(*this, width, parked.get(), parked.get() + rows, blocks);
        EvaluateRowsInRegisters(*this, blocks);
        return;
    }
    ParkNetRowCurves(*this);
    EvaluateRowsAlongU(*this);
}

} // namespace surfaces
