#include "surfaces/surface_engine.h"

#include <algorithm>

// The degree-5 triangular Bezier patch of the lower-left triangle of the net:
//
//   Net[0][5]                    T(u, v, w) = sum over i + j <= 5 of
//     |  .                         5!/(i! j! k!) u^i v^j w^k Net[i][j],  k = 5 - i - j
//     |     .
//   Net[0][0] ---- Net[5][0]     corners: w = 1 -> Net[0][0], u = 1 -> Net[5][0],
//   (i runs along u, j along v)           v = 1 -> Net[0][5]
//
// Sample (i, j) lies at u = i/(SampRows-1), v = j/(SampCols-1); only the samples
// with u + v <= 1 are written.

namespace {

constexpr int kDegree = 5;

// The weights of sample (i, j) of an m x s grid: u and v as float quotients,
// w = 1 - u - v formed in double from the floats and stored as a float.
struct Weights {
    float u, v, w;
};

Weights SampleWeights(int i, int j, int m, int s)
{
    const float u = static_cast<float>(static_cast<double>(i) / (m - 1));
    const float v = static_cast<float>(static_cast<double>(j) / (s - 1));
    const float w = static_cast<float>(1.0 - static_cast<double>(u) - static_cast<double>(v));
    return {u, v, w};
}

// The columns of row i of an m x s grid inside the triangle are 0 .. the
// returned bound - 1: j with i/(m-1) + j/(s-1) <= 1, tested exactly on the
// integers so that the whole diagonal is evaluated.
int TriangleColumns(int i, int m, int s)
{
    int count = 0;
    while (count < s && i * (s - 1) + count * (m - 1) <= (m - 1) * (s - 1))
        ++count;
    return count;
}

// The de Casteljau pyramid of the triangular patch for up to kLanes samples of
// one row side by side, one coordinate per array. Node (a, b) of level k is
// the sub-result TrianPoint(k, a, b); level k overwrites level k - 1 in place,
// a and b ascending, so each node still reads its three inputs from level
// k - 1. Each lane meets the operations of the recursion in their order:
//   node(a, b) = (u * node(a+1, b) + v * node(a, b+1)) + w * node(a, b).
class TrianglePyramid {
public:
    static constexpr int kLanes = 16;

    // The net's triangle in every lane (level 0).
    void Load(const NetData& data, int lanes)
    {
        lanes_ = lanes;
        for (int a = 0; a <= kDegree; ++a)
            for (int b = 0; a + b <= kDegree; ++b) {
                const Point3& p = data.Net[a][b];
                std::fill_n(Node(0, a, b), lanes, p.x);
                std::fill_n(Node(1, a, b), lanes, p.y);
                std::fill_n(Node(2, a, b), lanes, p.z);
            }
    }

    void SetWeights(int lane, const Weights& weights)
    {
        v_[lane] = weights.v;
        w_[lane] = weights.w;
    }

    // Runs levels 1 .. kDegree; u is common to the row.
    void Evaluate(double u)
    {
        for (int level = 1; level <= kDegree; ++level)
            for (int a = 0; a <= kDegree - level; ++a)
                for (int b = 0; a + b <= kDegree - level; ++b)
                    for (int c = 0; c < 3; ++c)
                        Blend(Node(c, a, b), Node(c, a + 1, b), Node(c, a, b + 1), u);
    }

    Point3 Result(int lane) const
    {
        return Point3(nodes_[0][0][lane], nodes_[1][0][lane], nodes_[2][0][lane]);
    }

private:
    double* Node(int coordinate, int a, int b) { return nodes_[coordinate][a * (kDegree + 1) + b]; }

    void Blend(double* d, const double* alongU, const double* alongV, double u)
    {
        for (int lane = 0; lane < lanes_; ++lane)
            d[lane] = (u * alongU[lane] + v_[lane] * alongV[lane]) + w_[lane] * d[lane];
    }

    int lanes_ = 0;
    double v_[kLanes] = {};
    double w_[kLanes] = {};
    double nodes_[3][(kDegree + 1) * (kDegree + 1)][kLanes] = {};
};

} // namespace

Point3 TrianPoint(const SurfaceEngine& window, int n, float u, float v, float w, int i, int j)
{
    if (n == 0)
        return window.Net[i][j];
    // Plain recursion, no sharing between branches; each weight is widened to
    // double where it scales, and the sum is (u A + v B) + w D.
    const Point3 a = TrianPoint(window, n - 1, u, v, w, i + 1, j);
    const Point3 p = static_cast<double>(u) * a;
    const Point3 b = TrianPoint(window, n - 1, u, v, w, i, j + 1);
    const Point3 q = static_cast<double>(v) * b;
    const Point3 s = p + q;
    const Point3 d = TrianPoint(window, n - 1, u, v, w, i, j);
    const Point3 r = static_cast<double>(w) * d;
    return s + r;
}

void SurfaceEngine::TrianBezPlain()
{
    const int m = SampRows;
    const int s = SampCols;
    for (int i = 0; i < m; ++i) {
        for (int j = 0; j < s; ++j) {
            if (i * (s - 1) + j * (m - 1) > (m - 1) * (s - 1))
                continue;
            const Weights weights = SampleWeights(i, j, m, s);
            Samp[i][j] = TrianPoint(*this, kDegree, weights.u, weights.v, weights.w, 0, 0);
        }
    }
}

// Each sub-result of the recursion computed once, by the pyramid, for a run of
// samples of a row at a time.
void SurfaceEngine::TrianBez()
{
    const int m = SampRows;
    const int s = SampCols;
    TrianglePyramid pyramid;
    for (int i = 0; i < m; ++i) {
        const int columns = TriangleColumns(i, m, s);
        for (int first = 0; first < columns; first += TrianglePyramid::kLanes) {
            const int lanes = std::min(TrianglePyramid::kLanes, columns - first);
            pyramid.Load(*this, lanes);
            for (int lane = 0; lane < lanes; ++lane)
                pyramid.SetWeights(lane, SampleWeights(i, first + lane, m, s));
            pyramid.Evaluate(SampleWeights(i, 0, m, s).u);
            for (int lane = 0; lane < lanes; ++lane)
                Samp[i][first + lane] = pyramid.Result(lane);
        }
    }
}
