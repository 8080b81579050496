#include "surfaces/surface_state.h"

#include "geometry/net_data.h"

#include <cstring>

namespace surfaces {

namespace {

template <typename T> bool SameValueBits(const T& a, const T& b)
{
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

} // namespace

bool SameBits(const NetPoints& a, const NetPoints& b)
{
    // Point3 is three doubles without padding, and the rows are contiguous.
    static_assert(sizeof(NetPoints) == kNetRows * kNetCols * 3 * sizeof(double));
    return std::memcmp(a.data(), b.data(), sizeof(NetPoints)) == 0;
}

bool SameBits(const SurfaceState& a, const SurfaceState& b)
{
    return SameBits(a.net, b.net) && a.kind == b.kind && a.density == b.density
        && SameValueBits(a.tension, b.tension) && SameValueBits(a.beta1, b.beta1)
        && SameValueBits(a.beta2, b.beta2) && a.seed == b.seed;
}

NetPoints GeneratedNet(std::uint32_t seed)
{
    NetData data;
    // The net's points do not depend on the density; the smallest grid is
    // allocated alongside.
    data.Density = kMinDensity;
    data.SeedRandom(seed);
    NetPoints net {};
    if (data.CreateNet(kNetRows, kNetCols) != 0)
        return net;
    for (int i = 0; i < kNetRows; ++i)
        for (int j = 0; j < kNetCols; ++j)
            net[i][j] = data.Net[i][j];
    return net;
}

SurfaceState Changed(SurfaceState state, const SurfaceChange& change)
{
    struct Apply {
        SurfaceState& state;
        void operator()(const SetNetPoint& c) const
        {
            if (c.row < 0 || c.row >= kNetRows || c.column < 0 || c.column >= kNetCols)
                return;
            // A negative zero is stored as zero: it would not survive a
            // net file (JSON readers take -0.0 for the integer 0).
            state.net[c.row][c.column] = Point3(c.point.x + 0.0, c.point.y + 0.0, c.point.z + 0.0);
            state.seed = std::nullopt;
        }
        void operator()(const ReplaceNet& c) const
        {
            state.net = c.net;
            state.seed = c.seed;
            if (c.density >= kMinDensity && c.density <= kMaxDensity)
                state.density = c.density;
        }
        void operator()(const SetKind& c) const { state.kind = c.kind; }
        void operator()(const SetTension& c) const { state.tension = c.value; }
        void operator()(const SetBeta1& c) const { state.beta1 = c.value; }
        void operator()(const SetBeta2& c) const { state.beta2 = c.value; }
        void operator()(const SetDensity& c) const
        {
            if (c.value >= kMinDensity && c.value <= kMaxDensity)
                state.density = c.value;
        }
    };
    std::visit(Apply { state }, change);
    return state;
}

} // namespace surfaces
