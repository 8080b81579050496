#pragma once

#include "surfaces/sample_layout.h"
#include "surfaces/surface_engine.h"
#include "surfaces/surface_kind.h"

#include <array>
#include <optional>
#include <string_view>

namespace surfaces {

// What the program knows of each surface kind. A new kind is a row here, its
// evaluator (with its plain form in plain_forms.h) and its button and menu
// entry in the window.
struct SurfaceKindTraits {
    SurfaceKind kind;
    // Its name on the command line and in proposed file names.
    std::string_view name;
    // The evaluator the viewer runs: it fills the engine's sample grid.
    void (SurfaceEngine::*evaluate)();
    // Whether the evaluator fills only the triangle of the grid.
    bool triangular;
    // The parameters it reads besides the net: the tension a, the betas.
    bool usesTension;
    bool usesBetas;
};

// In kind order: kSurfaceKinds[k].kind == k.
inline constexpr std::array<SurfaceKindTraits, 6> kSurfaceKinds = { {
    { kBezier, "bezier", &SurfaceEngine::MyBezier, false, false, false },
    { kTriangularBezier, "triangular", &SurfaceEngine::TrianBez, true, false, false },
    { kCardinal, "cardinal", &SurfaceEngine::Kardinal, false, true, false },
    { kBetaSpline, "beta", &SurfaceEngine::BetaSpline, false, false, true },
    { kBSpline, "bspline", &SurfaceEngine::MyBSpline, false, false, false },
    { kCoons, "coons", &SurfaceEngine::Coons, false, false, false },
} };

// The row of kind, or null for kNoSurface (or any value that is no kind).
const SurfaceKindTraits* KindTraits(SurfaceKind kind);

// The kind with the given command-line name.
std::optional<SurfaceKind> SurfaceKindFromName(std::string_view name);
// The name of kind, or "none" for kNoSurface.
std::string_view SurfaceKindName(SurfaceKind kind);
// Every name in kind order, separated by ", " (for help and messages).
std::string_view SurfaceKindNameList();

} // namespace surfaces
