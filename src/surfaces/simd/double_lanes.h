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

// Four points stored as they lie in an array of Point3 take three vectors,
// (x0 y0 z0 x1) (y1 z1 x2 y2) (z2 x3 y3 z3). A point in the lanes of the
// first pattern, (x y z x), turned into the other two, (y z x y) and
// (z x y z), serves all three.
SURFACES_LANES_INLINE void OtherPointPatterns(
    const DoubleLanes& xyzx, DoubleLanes& yzxy, DoubleLanes& zxyz)
{
    yzxy = __builtin_shufflevector(xyzx, xyzx, 1, 2, 0, 1);
    zxyz = __builtin_shufflevector(xyzx, xyzx, 2, 0, 1, 2);
}

// Four points given as their x, y and z lanes, stored into target[0 .. 11]
// in the layout above, with one shuffle per step.
SURFACES_LANES_INLINE void StoreFourPoints(
    double* target, const DoubleLanes& x, const DoubleLanes& y, const DoubleLanes& z)
{
    const DoubleLanes xy = __builtin_shufflevector(x, y, 0, 4, 2, 6); // x0 y0 x2 y2
    const DoubleLanes yz = __builtin_shufflevector(y, z, 1, 5, 3, 7); // y1 z1 y3 z3
    const DoubleLanes zx = __builtin_shufflevector(z, x, 0, 5, 2, 7); // z0 x1 z2 x3
    StoreLanes(target, __builtin_shufflevector(xy, zx, 0, 1, 4, 5));
    StoreLanes(target + kDoubleLanes, __builtin_shufflevector(yz, xy, 0, 1, 6, 7));
    StoreLanes(target + 2 * kDoubleLanes, __builtin_shufflevector(zx, yz, 2, 3, 6, 7));
}

} // namespace surfaces
