#include "surfaces/surface_engine.h"

namespace {

// The four Cardinal weights of parameter p (u or v) for tension a.
// p2 and p3 are stored as floats; each weight adds its terms left to right in
// the types they have (float a, p2, p3; double p) and is stored as a float.
// At p = 0 they are exactly (0, 1, 0, 0), at p = 1 exactly (0, 0, 1, 0), which
// makes the surface pass through every net point.
void CardinalWeights(float a, double p, float w[4])
{
    const float p2 = static_cast<float>(p * p);
    const float p3 = static_cast<float>(p2 * p);
    w[0] = static_cast<float>(-a * p3 + 2 * a * p2 - a * p);
    w[1] = (2 - a) * p3 + (a - 3) * p2 + 1;
    w[2] = static_cast<float>((3 - 2 * a) * p2 + (a - 2) * p3 + a * p);
    w[3] = a * p3 - a * p2;
}

// ((w0 P0 + w1 P1) + w2 P2) + w3 P3, each weight widened to double.
Point3 Combine(const float w[4], const Point3 p[4])
{
    return ((static_cast<double>(w[0]) * p[0] + static_cast<double>(w[1]) * p[1])
               + static_cast<double>(w[2]) * p[2])
        + static_cast<double>(w[3]) * p[3];
}

} // namespace

// Span (i, j) lies between net rows i-1, i and net columns j-1, j and is shaped
// by the 4 x 4 block P[k][l] = FantomV(i-2+k, j-2+l), k along u, l along v.
// Its local sample (m, n) goes to Samp[(i-1)(SpanPtsU-1)+m][(j-1)(SpanPtsV-1)+n];
// neighbouring spans write their shared row or column twice, the later stands.
void SurfaceEngine::Kardinal()
{
    const float a = TensionA;
    for (int i = 1; i < NetRows; ++i) {
        for (int j = 1; j < NetCols; ++j) {
            Point3 p[4][4];
            for (int k = 0; k < 4; ++k)
                for (int l = 0; l < 4; ++l)
                    p[k][l] = FantomV(i - 2 + k, j - 2 + l);

            for (int m = 0; m < SpanPtsU; ++m) {
                const double u = static_cast<double>(m) / (SpanPtsU - 1);
                float wu[4];
                CardinalWeights(a, u, wu);
                for (int n = 0; n < SpanPtsV; ++n) {
                    const double v = static_cast<double>(n) / (SpanPtsV - 1);
                    float wv[4];
                    CardinalWeights(a, v, wv);

                    Point3 s[4];
                    for (int l = 0; l < 4; ++l) {
                        const Point3 column[4] = { p[0][l], p[1][l], p[2][l], p[3][l] };
                        s[l] = Combine(wu, column);
                    }
                    Samp[(i - 1) * (SpanPtsU - 1) + m][(j - 1) * (SpanPtsV - 1) + n]
                        = Combine(wv, s);
                }
            }
        }
    }
}
