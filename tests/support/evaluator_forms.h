#pragma once

#include "surfaces/plain_forms.h"
#include "surfaces/surface_kinds.h"

#include <array>
#include <ostream>
#include <string_view>

namespace surfaces {

// Each evaluator the viewer runs beside its plain form, the oracle it must
// match bit for bit; in kind order. The tests, the fuzzer and the benchmarks
// all read this one table.
struct EvaluatorForms {
    SurfaceKind kind;
    void (*plain)(SurfaceEngine& engine);

    std::string_view Name() const { return kSurfaceKinds[kind].name; }
    void RunFast(SurfaceEngine& engine) const { (engine.*kSurfaceKinds[kind].evaluate)(); }
    void RunPlain(SurfaceEngine& engine) const { plain(engine); }
};

inline constexpr std::array<EvaluatorForms, 6> kEvaluatorForms = { {
    { kBezier, &MyBezierPlain },
    { kTriangularBezier, &TrianBezPlain },
    { kCardinal, &KardinalPlain },
    { kBetaSpline, &BetaSplinePlain },
    { kBSpline, &MyBSplinePlain },
    { kCoons, &CoonsPlain },
} };
static_assert(kEvaluatorForms.size() == kSurfaceKinds.size());

// Test names carry the form's name; this keeps gtest from printing its bytes.
inline void PrintTo(const EvaluatorForms& forms, std::ostream* out)
{
    *out << forms.Name();
}

} // namespace surfaces
