#include "surfaces/cardinal_weights.h"
#include "surfaces/plain_forms.h"
#include "surfaces/simd/double_lanes.h"
#include "surfaces/simd/vector_clones.h"
#include "surfaces/surface_engine.h"

#include <algorithm>
#include <array>
#include <vector>

namespace surfaces {

namespace {

// s[l] = ((wu0 p[0][l] + wu1 p[1][l]) + wu2 p[2][l]) + wu3 p[3][l], l = 0..3.
void CombineAlongU(const float wu[4], const Point3 p[4][4], Point3 s[4])
{
    for (int l = 0; l < 4; ++l) {
        const Point3 column[4] = { p[0][l], p[1][l], p[2][l], p[3][l] };
        s[l] = Combine(wu, column);
    }
}

// The control points of span (i, j): p[k][l] = FantomV(i - 2 + k, j - 2 + l).
void GatherSpan(const NetData& data, int i, int j, Point3 p[4][4])
{
    for (int k = 0; k < 4; ++k)
        for (int l = 0; l < 4; ++l)
            p[k][l] = data.FantomV(i - 2 + k, j - 2 + l);
}

double Parameter(int index, int count)
{
    return static_cast<double>(index) / (count - 1);
}

// The v weights of every local sample column n of a span, widened to double:
// weights[k][n] is weight k at v = n / (count - 1).
struct ColumnWeights {
    std::vector<double> weights[4];

    // Room for whole lanes past count; the extra weights are zero.
    ColumnWeights(float a, int count)
    {
        for (auto& w : weights)
            w.resize((count + kDoubleLanes - 1) / kDoubleLanes * kDoubleLanes);
        for (int n = 0; n < count; ++n) {
            float w[4];
            CardinalWeights(a, Parameter(n, count), w);
            for (int k = 0; k < 4; ++k)
                weights[k][n] = w[k];
        }
    }
};

// The span's control points one coordinate at a time: p[c][k][l] is
// coordinate c of FantomV(i - 2 + k, j - 2 + l).
struct SpanLanes {
    double p[3][4][4];

    SpanLanes(const Point3 points[4][4])
    {
        for (int k = 0; k < 4; ++k)
            for (int l = 0; l < 4; ++l) {
                p[0][k][l] = points[k][l].x;
                p[1][k][l] = points[k][l].y;
                p[2][k][l] = points[k][l].z;
            }
    }
};

// One span row: the four combinations along u (CombineAlongU, the four l as
// lanes), then the samples n = 0 .. count - 1 from them, four at a time and
// coordinate by coordinate, adding as Combine does:
//   out[n] = ((wv0 s0 + wv1 s1) + wv2 s2) + wv3 s3,
// each stored into target[n] straight from the registers.
// Built for AVX2 where the processor has it (see vector_clones.h).
SURFACES_VECTOR_CLONES void SpanRow(
    const SpanLanes& span, const float wu[4], const ColumnWeights& wv, int count, Point3* target)
{
    double s[3][4];
    for (int c = 0; c < 3; ++c) {
        DoubleLanes w[4], column[4];
        for (int k = 0; k < 4; ++k) {
            FillLanes(w[k], static_cast<double>(wu[k]));
            DoubleLanes row;
            LoadLanes(row, span.p[c][k]);
            column[k] = row;
        }
        const DoubleLanes combined
            = ((w[0] * column[0] + w[1] * column[1]) + w[2] * column[2]) + w[3] * column[3];
        StoreLanes(s[c], combined);
    }
    for (int n = 0; n < count; n += kDoubleLanes) {
        DoubleLanes weight[4];
        for (int k = 0; k < 4; ++k) {
            DoubleLanes lanes;
            LoadLanes(lanes, wv.weights[k].data() + n);
            weight[k] = lanes;
        }
        DoubleLanes out[3];
        for (int c = 0; c < 3; ++c) {
            DoubleLanes sc[4];
            for (int l = 0; l < 4; ++l)
                FillLanes(sc[l], s[c][l]);
            out[c]
                = ((weight[0] * sc[0] + weight[1] * sc[1]) + weight[2] * sc[2]) + weight[3] * sc[3];
        }
        const int lanes = std::min(kDoubleLanes, count - n);
        for (int lane = 0; lane < lanes; ++lane)
            target[n + lane] = Point3(out[0][lane], out[1][lane], out[2][lane]);
    }
}

} // namespace

// Span (i, j) lies between net rows i-1, i and net columns j-1, j and is shaped
// by the 4 x 4 block P[k][l] = FantomV(i-2+k, j-2+l), k along u, l along v.
// Its local sample (m, n) goes to Samp[(i-1)(SpanPtsU-1)+m][(j-1)(SpanPtsV-1)+n];
// neighbouring spans write their shared row or column twice, the later stands.
void KardinalPlain(SurfaceEngine& engine)
{
    const float a = engine.TensionA;
    for (int i = 1; i < engine.NetRows; ++i) {
        for (int j = 1; j < engine.NetCols; ++j) {
            Point3 p[4][4];
            GatherSpan(engine, i, j, p);

            for (int m = 0; m < engine.SpanPtsU; ++m) {
                float wu[4];
                CardinalWeights(a, Parameter(m, engine.SpanPtsU), wu);
                for (int n = 0; n < engine.SpanPtsV; ++n) {
                    float wv[4];
                    CardinalWeights(a, Parameter(n, engine.SpanPtsV), wv);

                    Point3 s[4];
                    CombineAlongU(wu, p, s);
                    engine.Samp[(i - 1) * (engine.SpanPtsU - 1) + m]
                               [(j - 1) * (engine.SpanPtsV - 1) + n]
                        = Combine(wv, s);
                }
            }
        }
    }
}

// The same spans with the repeated work done once: the weights of every local
// u and v, and per span row the four combinations along u (they do not
// depend on v); the samples of a span row are then combined side by side.
// Spans and samples are written in the plain order, so on shared borders the
// same value stands.
void SurfaceEngine::Kardinal()
{
    const float a = TensionA;
    std::vector<std::array<float, 4>> rowWeights(SpanPtsU);
    for (int m = 0; m < SpanPtsU; ++m)
        CardinalWeights(a, Parameter(m, SpanPtsU), rowWeights[m].data());
    const ColumnWeights columnWeights(a, SpanPtsV);

    for (int i = 1; i < NetRows; ++i) {
        for (int j = 1; j < NetCols; ++j) {
            Point3 p[4][4];
            GatherSpan(*this, i, j, p);

            const SpanLanes span(p);
            for (int m = 0; m < SpanPtsU; ++m)
                SpanRow(span, rowWeights[m].data(), columnWeights, SpanPtsV,
                    &Samp[(i - 1) * (SpanPtsU - 1) + m][(j - 1) * (SpanPtsV - 1)]);
        }
    }
}

} // namespace surfaces
