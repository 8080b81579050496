#pragma once

#include "geometry/point3.h"
#include "surfaces/parameter_rules.h"
#include "surfaces/surface_kind.h"

#include <array>
#include <cstdint>
#include <optional>
#include <variant>

namespace surfaces {

// The 6 x 6 control net by value: NetPoints[i][j] is Net[i][j] (i along u).
using NetPoints = std::array<std::array<Point3, kNetCols>, kNetRows>;

// Everything that decides the surface: the net, the kind and its parameters.
// This is what an undo step restores, what a net file holds and what the
// command line builds from.
struct SurfaceState {
    NetPoints net {};
    SurfaceKind kind = kNoSurface;
    // The density the sample grid is built with (kMinDensity..kMaxDensity).
    int density = kDefaultDensity;
    float tension = kDefaultTension;
    float beta1 = kDefaultBeta1;
    float beta2 = kDefaultBeta2;
    // The generator seed the net was built from, while no point has been
    // moved since; nullopt for an edited net.
    std::optional<std::uint32_t> seed {};
};

// Whether a and b are the same to the bit (so 0.0 and -0.0 differ, and a NaN
// equals the same NaN).
bool SameBits(const SurfaceState& a, const SurfaceState& b);
bool SameBits(const NetPoints& a, const NetPoints& b);

// The net NetData::CreateNet builds after SeedRandom(seed).
NetPoints GeneratedNet(std::uint32_t seed);

// The changes a user makes to a surface, one type each.
struct SetNetPoint {
    int row;
    int column;
    Point3 point;
};
// A whole new net: Generate (with its seed and the density of the box) or a
// net built elsewhere.
struct ReplaceNet {
    NetPoints net;
    std::optional<std::uint32_t> seed {};
    int density;
};
struct SetKind {
    SurfaceKind kind;
};
struct SetTension {
    float value;
};
struct SetBeta1 {
    float value;
};
struct SetBeta2 {
    float value;
};
struct SetDensity {
    int value;
};
using SurfaceChange
    = std::variant<SetNetPoint, ReplaceNet, SetKind, SetTension, SetBeta1, SetBeta2, SetDensity>;

// state with change made. A moved point makes the net an edited one (no
// seed), with a negative zero coordinate stored as zero; a point outside
// the net, or a density outside its range, changes nothing.
SurfaceState Changed(SurfaceState state, const SurfaceChange& change);

} // namespace surfaces
