// The six evaluators over arbitrary finite nets and the whole admitted range
// of the surface parameters:
//   density  1..99,   tension a in [0, 1],
//   beta1    any positive finite float (0 is stored as 1e-13),
//   beta2    any non-negative finite float,
//   net      6 x 6 points, either the viewer's x/y grid with fuzzed heights,
//            or all three coordinates fuzzed, every |coordinate| < 2^20 (1e6).
// Every sample must be finite, and so must the exact normal and curvatures
// of every sample (a point without a normal is marked, never NaN). Half the inputs also hold each
// fast form against its plain form, bit for bit; those draw the density from 1..35 (up to 7 samples
// a span, so the fast forms' lanes of four run full and partial), since the plain forms cost up to
// 50 times more.
//
// The bound on the net: the Beta-spline's largest intermediate is about
// beta1^6 times a coordinate, which for the largest float beta1 (3.4e38)
// and a coordinate of a million is 1e237, inside the double range. So the
// betas need no bound of their own, and a sample that is not finite is a
// fault, not an overflow of absurd input.

#include "fuzz_check.h"
#include "support/evaluator_forms.h"
#include "surfaces/curvature.h"
#include "surfaces/parameter_rules.h"
#include "surfaces/surface_engine.h"

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fuzzer/FuzzedDataProvider.h>
#include <limits>
#include <string>

namespace surfaces {

namespace {

constexpr int kMaxPlainDensity = 35;

// A coordinate of either sign with any 53-bit mantissa and a binary exponent
// from -20 to 19, so 2^-20 <= |coordinate| < 2^20, or zero. Tinier values
// would only make the evaluators crawl through subnormal arithmetic.
double Coordinate(FuzzedDataProvider& input)
{
    constexpr int kExponents = 40;
    constexpr std::uint64_t kExponentField = 0x7ffull << 52;
    const std::uint64_t bits = input.ConsumeIntegral<std::uint64_t>();
    const std::uint64_t exponent = ((bits & kExponentField) >> 52) % (kExponents + 1);
    if (exponent == kExponents)
        return 0;
    const std::uint64_t biased = 1023 - 20 + exponent;
    return std::bit_cast<double>((bits & ~kExponentField) | (biased << 52));
}

// A non-negative finite float of any magnitude, from its bit pattern.
double BetaValue(FuzzedDataProvider& input)
{
    const float value = std::bit_cast<float>(input.ConsumeIntegral<std::uint32_t>() & 0x7fffffffu);
    return std::isfinite(value) ? value : std::numeric_limits<float>::max();
}

void FillNet(FuzzedDataProvider& input, SurfaceEngine& engine)
{
    const bool viewerGrid = input.ConsumeBool();
    for (int i = 0; i < kNetRows; ++i) {
        for (int j = 0; j < kNetCols; ++j) {
            Point3& point = engine.Net[i][j];
            if (!viewerGrid) {
                point.x = Coordinate(input);
                point.y = Coordinate(input);
            }
            point.z = Coordinate(input);
        }
    }
}

// An engine with a 6 x 6 net and a zero grid of the given density (the
// triangular patch leaves the samples off its triangle at zero).
void Prepare(SurfaceEngine& engine, int density)
{
    engine.Density = density;
    engine.SeedRandom(0);
    engine.CreateNet(kNetRows, kNetCols);
}

void CopyInputs(const SurfaceEngine& from, SurfaceEngine& to)
{
    for (int i = 0; i < kNetRows; ++i)
        for (int j = 0; j < kNetCols; ++j)
            to.Net[i][j] = from.Net[i][j];
    to.TensionA = from.TensionA;
    to.Beta1 = from.Beta1;
    to.Beta2 = from.Beta2;
}

void CheckFinite(const EvaluatorForms& scheme, const SurfaceEngine& engine)
{
    for (int l = 0; l < engine.SampRows; ++l) {
        for (int k = 0; k < engine.SampCols; ++k) {
            const Point3& p = engine.Samp[l][k];
            FUZZ_CHECK(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z),
                "%s: sample (%d, %d) = (%g, %g, %g), density %d, a %.9g, beta1 %.9g, beta2 %.9g",
                scheme.Name().data(), l, k, p.x, p.y, p.z, engine.Density, double(engine.TensionA),
                double(engine.Beta1), double(engine.Beta2));
        }
    }
}

void CheckSameBits(
    const EvaluatorForms& scheme, const SurfaceEngine& fast, const SurfaceEngine& plain)
{
    for (int l = 0; l < fast.SampRows; ++l) {
        for (int k = 0; k < fast.SampCols; ++k) {
            const Point3& a = fast.Samp[l][k];
            const Point3& b = plain.Samp[l][k];
            FUZZ_CHECK(std::memcmp(&a, &b, sizeof(Point3)) == 0,
                "%s: sample (%d, %d) fast (%.17g, %.17g, %.17g) plain (%.17g, %.17g, %.17g)",
                scheme.Name().data(), l, k, a.x, a.y, a.z, b.x, b.y, b.z);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const EvaluatorForms& scheme
        = kEvaluatorForms[input.ConsumeIntegralInRange<int>(kBezier, kCoons)];
    const bool againstPlain = input.ConsumeBool();
    const int density = input.ConsumeIntegralInRange<int>(
        kMinDensity, againstPlain ? kMaxPlainDensity : kMaxDensity);

    SurfaceEngine engine;
    Prepare(engine, density);
    engine.TensionA = *TensionFromValue(input.ConsumeProbability<double>());
    engine.Beta1 = *Beta1FromValue(BetaValue(input));
    engine.Beta2 = *Beta2FromValue(BetaValue(input));
    FillNet(input, engine);

    scheme.RunFast(engine);
    CheckFinite(scheme, engine);
    engine.SurfKind = scheme.kind;
    const GridCurvatures analysis = AnalyseGrid(engine);
    FUZZ_CHECK(
        analysis.samples.size() == static_cast<std::size_t>(engine.SampRows * engine.SampCols),
        "%s: no analysis", std::string(scheme.Name()).c_str());
    for (const Curvatures& c : analysis.samples) {
        FUZZ_CHECK(std::isfinite(c.K) && std::isfinite(c.H) && std::isfinite(c.k1)
                && std::isfinite(c.k2) && std::isfinite(c.normal.x) && std::isfinite(c.normal.y)
                && std::isfinite(c.normal.z) && c.k1 >= c.k2,
            "%s: a curvature that is not finite", std::string(scheme.Name()).c_str());
    }

    if (againstPlain) {
        SurfaceEngine plain;
        Prepare(plain, density);
        CopyInputs(engine, plain);
        scheme.RunPlain(plain);
        CheckSameBits(scheme, engine, plain);
    }
    return 0;
}

} // namespace surfaces
