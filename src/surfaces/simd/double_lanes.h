#pragma once

#include <cstring>

namespace surfaces {

// Four doubles side by side, in GCC's vector extension. Lane-wise arithmetic
// on them is plain IEEE double arithmetic in each lane (contraction is off, so
// nothing is fused): a loop over lanes gives the bits of a loop over samples.
constexpr int kDoubleLanes = 4;
using DoubleLanes = double __attribute__((vector_size(kDoubleLanes * sizeof(double))));

// Unrolls the loop that follows, so that the values of a small fixed-size
// loop nest can live in registers.
#define SURFACES_UNROLL _Pragma("GCC unroll 8")

// Inlines a helper of a loop built twice (vector_clones.h) into each build of
// that loop, so that the helper is built for the same processor.
#define SURFACES_LANES_INLINE inline __attribute__((always_inline))

// Lanes from and to arrays of doubles, at any alignment. Lanes are passed
// by reference only, never by value, so no call depends on whether its
// function was built for AVX2 (the two pass vectors differently).
SURFACES_LANES_INLINE void LoadLanes(DoubleLanes& lanes, const double* source)
{
    std::memcpy(&lanes, source, sizeof lanes);
}

SURFACES_LANES_INLINE void StoreLanes(double* target, const DoubleLanes& lanes)
{
    std::memcpy(target, &lanes, sizeof lanes);
}

// Every lane set to value.
SURFACES_LANES_INLINE void FillLanes(DoubleLanes& lanes, double value)
{
    DoubleLanes filled = {};
    for (int lane = 0; lane < kDoubleLanes; ++lane)
        filled[lane] = value;
    lanes = filled;
}

} // namespace surfaces
