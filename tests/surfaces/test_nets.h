#pragma once

// Small fixtures shared by the evaluator tests: an engine with a 6 x 6 net built
// from a seed or from given heights, a marker fill for the sample grid, bitwise
// point comparison and the one tolerance for comparing against independent
// formulations.

#include "surfaces/surface_engine.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <memory>

namespace surfaces {

namespace test_nets {

constexpr int kNetSize = 6;
constexpr int kDefaultDensity = 36;

// Heights z[i][j] of Net[i][j]; x and y stay on the regular grid over [-1, 1].
using Heights = std::array<std::array<double, kNetSize>, kNetSize>;

// An engine with the 6 x 6 net that CreateNet builds from the given seed, and a
// zero sample grid for the given density.
inline std::unique_ptr<SurfaceEngine> SeededEngine(
    std::uint32_t seed, int density = kDefaultDensity)
{
    auto engine = std::make_unique<SurfaceEngine>();
    engine->Density = density;
    engine->SeedRandom(seed);
    engine->CreateNet(kNetSize, kNetSize);
    return engine;
}

// The same, with the net's heights replaced by z.
inline std::unique_ptr<SurfaceEngine> EngineWithHeights(
    const Heights& z, int density = kDefaultDensity)
{
    auto engine = SeededEngine(1, density);
    for (int i = 0; i < kNetSize; ++i)
        for (int j = 0; j < kNetSize; ++j)
            engine->Net[i][j].z = z[i][j];
    return engine;
}

inline Heights ConstantHeights(double z)
{
    Heights heights;
    for (auto& row : heights)
        row.fill(z);
    return heights;
}

// Sets every sample to marker, so a test can see which samples were written.
inline void FillSamp(NetData& data, const Point3& marker)
{
    for (int i = 0; i < data.SampRows; ++i)
        for (int j = 0; j < data.SampCols; ++j)
            data.Samp[i][j] = marker;
}

// The largest coordinate range of the net's points (its bounding-box extent).
inline double NetExtent(const NetData& data)
{
    Point3 lo = data.Net[0][0];
    Point3 hi = lo;
    for (int i = 0; i < data.NetRows; ++i) {
        for (int j = 0; j < data.NetCols; ++j) {
            const Point3& p = data.Net[i][j];
            lo = Point3(std::fmin(lo.x, p.x), std::fmin(lo.y, p.y), std::fmin(lo.z, p.z));
            hi = Point3(std::fmax(hi.x, p.x), std::fmax(hi.y, p.y), std::fmax(hi.z, p.z));
        }
    }
    return std::fmax(hi.x - lo.x, std::fmax(hi.y - lo.y, hi.z - lo.z));
}

// Tolerance for comparing an evaluator with an independent formulation of the
// same surface: a few hundred ulps of the net's extent, far below any real
// difference between two surfaces and far above the rounding of either.
constexpr double kRelativeTolerance = 1e-13;
inline double Tolerance(const NetData& data)
{
    return kRelativeTolerance * NetExtent(data);
}

// True when the two points have the same bits in every coordinate.
inline ::testing::AssertionResult SameBits(const Point3& a, const Point3& b)
{
    auto bits = [](double d) { return std::bit_cast<std::uint64_t>(d); };
    if (bits(a.x) == bits(b.x) && bits(a.y) == bits(b.y) && bits(a.z) == bits(b.z))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
        << "(" << a.x << ", " << a.y << ", " << a.z << ") and (" << b.x << ", " << b.y << ", "
        << b.z << ") differ in their bits";
}

// True when every coordinate of a and b differs by at most tolerance.
inline ::testing::AssertionResult Near(const Point3& a, const Point3& b, double tolerance)
{
    const double gap
        = std::fmax(std::fabs(a.x - b.x), std::fmax(std::fabs(a.y - b.y), std::fabs(a.z - b.z)));
    if (gap <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
        << "(" << a.x << ", " << a.y << ", " << a.z << ") and (" << b.x << ", " << b.y << ", "
        << b.z << ") differ by " << gap << " > " << tolerance;
}

} // namespace test_nets

} // namespace surfaces
