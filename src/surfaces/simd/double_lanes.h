#pragma once

namespace surfaces {

// Four doubles side by side, in GCC's vector extension. Lane-wise arithmetic
// on them is plain IEEE double arithmetic in each lane (contraction is off, so
// nothing is fused): a loop over lanes gives the bits of a loop over samples.
constexpr int kDoubleLanes = 4;
using DoubleLanes = double __attribute__((vector_size(kDoubleLanes * sizeof(double))));

// Unrolls the loop that follows, so that the values of a small fixed-size
// loop nest can live in registers.
#define SURFACES_UNROLL _Pragma("GCC unroll 8")

} // namespace surfaces
