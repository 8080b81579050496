#include "surfaces/simd/vector_clones.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace surfaces {

// Throughput/<kernel>: what this machine does per second in double multiplies
// and adds, built the way the evaluators' sample loops are built (AVX2 where
// the processor has it, no fused multiply-add), to compare the evaluators
// with. The counter "flops" is double operations per second.
//   mul-add:   twelve independent multiply-then-add chains in registers, the
//              arithmetic peak;
//   l1-stream: y[j] <- y[j] + s * x[j] over arrays in the L1 cache, the shape
//              of the evaluators' inner loops (loads and stores per flop);
//   add, mul:  twelve independent chains of adds alone, or of multiplies
//              alone: the rate of each kind of operation by itself (the
//              operation-count bounds of docs/performance.md use these).

namespace {

constexpr int kLanes = 4;
using Lanes = double __attribute__((vector_size(kLanes * sizeof(double))));
constexpr int kChains = 12;
constexpr int kRounds = 1024;

SURFACES_VECTOR_CLONES double MulAddChains(double scale, double offset)
{
    Lanes acc[kChains];
    Lanes m, a;
    for (int lane = 0; lane < kLanes; ++lane) {
        m[lane] = scale;
        a[lane] = offset;
    }
    for (int c = 0; c < kChains; ++c)
        for (int lane = 0; lane < kLanes; ++lane)
            acc[c][lane] = c + lane;
    for (int r = 0; r < kRounds; ++r)
#pragma GCC unroll 12
        for (int c = 0; c < kChains; ++c)
            acc[c] = acc[c] * m + a;
    double sum = 0;
    for (int c = 0; c < kChains; ++c)
        for (int lane = 0; lane < kLanes; ++lane)
            sum = sum + acc[c][lane];
    return sum;
}

// kChains independent chains of one operation alone (acc <- acc + a or
// acc <- acc * m): the rate of adds, or of multiplies, by themselves.
template <bool kMultiply> SURFACES_VECTOR_CLONES double OneOperationChains(double operand)
{
    Lanes acc[kChains];
    Lanes x;
    for (int lane = 0; lane < kLanes; ++lane)
        x[lane] = operand;
    for (int c = 0; c < kChains; ++c)
        for (int lane = 0; lane < kLanes; ++lane)
            acc[c][lane] = 1 + c + lane;
    for (int r = 0; r < kRounds; ++r)
#pragma GCC unroll 12
        for (int c = 0; c < kChains; ++c)
            acc[c] = kMultiply ? acc[c] * x : acc[c] + x;
    double sum = 0;
    for (int c = 0; c < kChains; ++c)
        for (int lane = 0; lane < kLanes; ++lane)
            sum = sum + acc[c][lane];
    return sum;
}

SURFACES_VECTOR_CLONES void StreamL1(double* y, const double* x, int count, double s)
{
    for (int j = 0; j < count; ++j)
        y[j] = y[j] + s * x[j];
}

void MulAdd(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(MulAddChains(0.999999, 1e-6));
    state.counters["flops"] = benchmark::Counter(
        2.0 * kChains * kLanes * kRounds * state.iterations(), benchmark::Counter::kIsRate);
}

template <bool kMultiply> void OneOperation(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(OneOperationChains<kMultiply>(kMultiply ? 0.999999 : 1e-6));
    state.counters["flops"] = benchmark::Counter(
        1.0 * kChains * kLanes * kRounds * state.iterations(), benchmark::Counter::kIsRate);
}

void L1Stream(benchmark::State& state)
{
    constexpr int kCount = 1024; // 2 x 8 KiB
    std::vector<double> x(kCount, 1e-9), y(kCount, 0.5);
    for (auto _ : state) {
        StreamL1(y.data(), x.data(), kCount, 0.999);
        benchmark::ClobberMemory();
    }
    state.counters["flops"]
        = benchmark::Counter(2.0 * kCount * state.iterations(), benchmark::Counter::kIsRate);
}

BENCHMARK(MulAdd)->Name("Throughput/mul-add");
BENCHMARK(L1Stream)->Name("Throughput/l1-stream");
BENCHMARK(OneOperation<false>)->Name("Throughput/add");
BENCHMARK(OneOperation<true>)->Name("Throughput/mul");

} // namespace

} // namespace surfaces
