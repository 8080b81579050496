#include "surfaces/de_casteljau.h"
#include "surfaces/plain_forms.h"
#include "surfaces/simd/double_lanes.h"
#include "surfaces/simd/sample_lanes.h"
#include "surfaces/simd/vector_clones.h"
#include "surfaces/surface_engine.h"

#include <algorithm>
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

// DeCasteljau on one coordinate of kBlock x 4 curves side by side (lane c of
// p[k][b] is point k of curve 4 b + c), each lane at its own t, with the
// points in registers: the same steps in the same order as DeCasteljau for
// every lane. The kBlock independent curves are interleaved step by step, so
// that the processor always has independent operations at hand.
template <int kBlock>
SURFACES_LANES_INLINE void DeCasteljauRegisters(
    DoubleLanes p[kRegisterPoints][kBlock], const DoubleLanes t[kBlock])
{
    SURFACES_UNROLL
    for (int r = 0; r <= kRegisterPoints - 2; ++r)
        SURFACES_UNROLL
    for (int k = 0; k <= kRegisterPoints - r - 2; ++k)
        SURFACES_UNROLL
    for (int b = 0; b < kBlock; ++b)
        p[k][b] = p[k][b] + t[b] * (p[k + 1][b] - p[k][b]);
}

// The sample columns rounded up to whole lanes; the extra lanes compute
// values that are never stored into the grid.
int PaddedColumns(const NetData& data)
{
    constexpr int kWhole = 2 * kDoubleLanes;
    return (data.SampCols + kWhole - 1) / kWhole * kWhole;
}

// Pass 1 for the viewer's net, four sample columns at a time: coordinate c of
// net row i's curve at the parameter of column k goes to
// parked[c][i * width + k] instead of the stride row, the points ParkedColumns
// reads back, with the same bits.
SURFACES_VECTOR_CLONES void ParkRowCurvesInRegisters(
    const NetData& data, int width, SampleLanes& parked)
{
    for (int i = 0; i < data.NetRows; ++i)
        for (int c = 0; c < 3; ++c) {
            double net[kRegisterPoints];
            for (int n = 0; n < kRegisterPoints; ++n) {
                const Point3& p = data.Net[i][n];
                net[n] = c == 0 ? p.x : c == 1 ? p.y : p.z;
            }
            for (int k = 0; k < width; k += kDoubleLanes) {
                DoubleLanes t[1];
                for (int lane = 0; lane < kDoubleLanes; ++lane)
                    t[0][lane] = Parameter(k + lane, data.SampCols);
                DoubleLanes p[kRegisterPoints][1];
                for (int n = 0; n < kRegisterPoints; ++n) {
                    DoubleLanes point;
                    FillLanes(point, net[n]);
                    p[n][0] = point;
                }
                DeCasteljauRegisters<1>(p, t);
                StoreLanes(parked[c] + i * width + k, p[0][0]);
            }
        }
}

// Pass 2 for the viewer's net, four sample columns of a row at a time, each
// coordinate's six parked points in registers.
SURFACES_VECTOR_CLONES void EvaluateRowsInRegisters(
    NetData& data, int width, const SampleLanes& parked, SampleLanes& row)
{
    constexpr int kBlock = 2;
    for (int l = 0; l < data.SampRows; ++l) {
        DoubleLanes t[kBlock];
        for (int b = 0; b < kBlock; ++b)
            FillLanes(t[b], Parameter(l, data.SampRows));
        for (int j = 0; j < width; j += kBlock * kDoubleLanes)
            for (int c = 0; c < 3; ++c) {
                DoubleLanes p[kRegisterPoints][kBlock];
                for (int k = 0; k < kRegisterPoints; ++k)
                    for (int b = 0; b < kBlock; ++b) {
                        DoubleLanes point;
                        LoadLanes(point, parked[c] + k * width + j + b * kDoubleLanes);
                        p[k][b] = point;
                    }
                DeCasteljauRegisters<kBlock>(p, t);
                for (int b = 0; b < kBlock; ++b)
                    StoreLanes(row[c] + j + b * kDoubleLanes, p[0][b]);
            }
        row.StoreTo(data.Samp[l], data.SampCols);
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
    if (NetRows == kRegisterPoints && NetCols == kRegisterPoints) {
        // Every stride row is rewritten by pass 2, so pass 1 need not store
        // its points there first.
        const int width = PaddedColumns(*this);
        SampleLanes parked(NetRows * width);
        ParkRowCurvesInRegisters(*this, width, parked);
        SampleLanes row(width);
        EvaluateRowsInRegisters(*this, width, parked, row);
        return;
    }
    ParkNetRowCurves(*this);
    EvaluateRowsAlongU(*this);
}

} // namespace surfaces
