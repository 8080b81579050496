#include "surfaces/de_casteljau.h"
#include "surfaces/plain_forms.h"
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

} // namespace

void MyBezierPlain(SurfaceEngine& engine)
{
    ParkNetRowCurves(engine);
    EvaluateColumnsAlongU(engine);
}

void SurfaceEngine::MyBezier()
{
    ParkNetRowCurves(*this);
    EvaluateRowsAlongU(*this);
}

} // namespace surfaces
