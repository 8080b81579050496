#pragma once

// Marks a loop-heavy function to be built twice, for AVX2 and for the
// baseline x86-64 processor; the loader picks the one the processor can run.
// Both do the same IEEE double operations in the same order (no fused
// multiply-add: AVX2 alone does not enable FMA, and contraction is off), so
// their results are the same bits. Define it empty to build the baseline only.
#ifndef SURFACES_VECTOR_CLONES
#if defined(__x86_64__) && defined(__GNUC__)
#define SURFACES_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define SURFACES_VECTOR_CLONES
#endif
#endif
