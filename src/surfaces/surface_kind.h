#pragma once

namespace surfaces {

// The surface kinds, in the order of the viewer's surface buttons; what each
// kind is (its name, evaluator, layout, parameters) is in surface_kinds.h.
enum SurfaceKind : int {
    kNoSurface = -1,
    kBezier = 0,
    kTriangularBezier = 1,
    kCardinal = 2,
    kBetaSpline = 3,
    kBSpline = 4,
    kCoons = 5,
};

} // namespace surfaces
