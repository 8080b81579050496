#pragma once

#include "surfaces/surface_engine.h"

#include <iterator>
#include <ostream>

// Each evaluator the viewer runs beside its plain form, the oracle it must
// match bit for bit; in the order of the surface kinds.
struct EvaluatorForms {
    const char* name;
    void (SurfaceEngine::*fast)();
    void (SurfaceEngine::*plain)();
};

inline constexpr EvaluatorForms kEvaluatorForms[] = {
    { "Bezier", &SurfaceEngine::MyBezier, &SurfaceEngine::MyBezierPlain },
    { "TriangularBezier", &SurfaceEngine::TrianBez, &SurfaceEngine::TrianBezPlain },
    { "Cardinal", &SurfaceEngine::Kardinal, &SurfaceEngine::KardinalPlain },
    { "BetaSpline", &SurfaceEngine::BetaSpline, &SurfaceEngine::BetaSplinePlain },
    { "BSpline", &SurfaceEngine::MyBSpline, &SurfaceEngine::MyBSplinePlain },
    { "Coons", &SurfaceEngine::Coons, &SurfaceEngine::CoonsPlain },
};
static_assert(std::size(kEvaluatorForms) == kCoons + 1);

// Test names carry the form's name; this keeps gtest from printing its bytes.
inline void PrintTo(const EvaluatorForms& forms, std::ostream* out)
{
    *out << forms.name;
}
