#include "surfaces/de_casteljau.h"
#include "surfaces/surface_engine.h"

#include <algorithm>
#include <vector>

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

void ParkNetRowCurves(NetData& data)
{
    const int stride = data.SpanPtsU - 1;
    std::vector<Point3> work(data.NetCols);
    for (int i = 0; i < data.NetRows; ++i) {
        for (int k = 0; k < data.SampCols; ++k) {
            const double t = static_cast<double>(k) / (data.SampCols - 1);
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
            const double t = static_cast<double>(l) / (data.SampRows - 1);
            work = column;
            data.Samp[l][j] = DeCasteljau(work.data(), data.NetRows, t);
        }
    }
}

} // namespace

void SurfaceEngine::MyBezier()
{
    ParkNetRowCurves(*this);
    EvaluateColumnsAlongU(*this);
}
