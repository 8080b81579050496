#pragma once

#include "geometry/point3.h"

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

// Lanes from and to memory of any alignment.
SURFACES_LANES_INLINE DoubleLanes LoadLanes(const double* source)
{
    DoubleLanes lanes;
    std::memcpy(&lanes, source, sizeof lanes);
    return lanes;
}

SURFACES_LANES_INLINE void StoreLanes(double* target, DoubleLanes lanes)
{
    std::memcpy(target, &lanes, sizeof lanes);
}

// Every lane the same value.
SURFACES_LANES_INLINE DoubleLanes BroadcastLanes(double value)
{
    return DoubleLanes { value, value, value, value };
}

// Lanes 0 .. count - 1 (at most kDoubleLanes) of x, y and z as the points
// target[0 .. count - 1]; only copies, so the bits are kept. Four points go
// as three vector stores of the interleaved coordinates.
SURFACES_LANES_INLINE void StorePoints(
    Point3* target, DoubleLanes x, DoubleLanes y, DoubleLanes z, int count)
{
    if (count == kDoubleLanes) {
        using Index = long long __attribute__((vector_size(kDoubleLanes * sizeof(long long))));
        const DoubleLanes xy = __builtin_shuffle(x, y, Index { 0, 4, 1, 5 }); // x0 y0 x1 y1
        const DoubleLanes yz = __builtin_shuffle(y, z, Index { 1, 5, 2, 6 }); // y1 z1 y2 z2
        const DoubleLanes xyHigh = __builtin_shuffle(x, y, Index { 3, 7, 3, 7 }); // x3 y3 . .
        double* out = reinterpret_cast<double*>(target);
        StoreLanes(out, __builtin_shuffle(xy, z, Index { 0, 1, 4, 2 })); // x0 y0 z0 x1
        StoreLanes(out + 4, __builtin_shuffle(yz, x, Index { 0, 1, 6, 2 })); // y1 z1 x2 y2
        StoreLanes(out + 8, __builtin_shuffle(z, xyHigh, Index { 2, 4, 5, 3 })); // z2 x3 y3 z3
        return;
    }
    for (int k = 0; k < count; ++k)
        target[k] = Point3(x[k], y[k], z[k]);
}

} // namespace surfaces
