#pragma once

#include "surfaces/surface_engine.h"

#include <cstdint>
#include <memory>

namespace surfaces {

// The engines the benchmarks run on: the viewer's 6 x 6 net from a fixed seed
// and a zero sample grid for the given density, with the viewer's default
// surface parameters.
namespace bench_engine {

constexpr std::uint32_t kSeed = 20240501u;
// The default density and the top of the grid density box.
constexpr int kDensities[] = { 36, 99 };

inline std::unique_ptr<SurfaceEngine> MakeEngine(int density, SurfaceKind kind = kNoSurface)
{
    auto engine = std::make_unique<SurfaceEngine>();
    engine->Density = density;
    engine->SeedRandom(kSeed);
    engine->CreateNet(kNetRows, kNetCols);
    engine->SurfKind = kind;
    return engine;
}

} // namespace bench_engine

} // namespace surfaces
