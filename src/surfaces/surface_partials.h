#pragma once

#include "geometry/point3.h"
#include "surfaces/sample_layout.h"
#include "surfaces/surface_engine.h"
#include "surfaces/surface_kind.h"

#include <array>
#include <memory>
#include <vector>

namespace surfaces {

// The exact first and second partial derivatives of each scheme, taken from
// the scheme's own polynomial pieces (not from differences of the samples).
// They sit beside the evaluators and read the same net and parameters; the
// evaluators themselves are not involved.
//
// Parameters: u runs along the first net index (the sample rows), v along the
// second (the sample columns), both over [0, 1] for the whole grid:
//
//   sample (row, col)  <->  u = row / (SampRows - 1),  v = col / (SampCols - 1)
//
// Every derivative is taken with respect to these u and v, for the span-wise
// schemes (Cardinal, Beta-spline: each span has a local parameter 0..1) too:
// their local derivatives are scaled by the number of spans, so a comparison
// across a joint compares like with like.

// S and its partial derivatives at one parameter point.
struct SurfacePartials {
    Point3 S;
    Point3 Su;
    Point3 Sv;
    Point3 Suu;
    Point3 Suv;
    Point3 Svv;
};

// Which polynomial piece a parameter on a joint belongs to: the piece that
// starts there (kAfter, the value the span-wise evaluators leave in the grid,
// since the later span writes last) or the one that ends there (kBefore).
enum class JointSide { kAfter, kBefore };

// The derivative form of one kind, built from an engine's net and
// parameters at the time of construction (later changes of the engine are
// not seen).
class PartialsForm {
public:
    virtual ~PartialsForm() = default;

    // The partials at (u, v); on a joint line sideU (sideV) picks the piece.
    // u and v are clamped into [0, 1].
    virtual SurfacePartials At(double u, double v, JointSide sideU = JointSide::kAfter,
        JointSide sideV = JointSide::kAfter) const = 0;

    // The partials at every sample of layout's rows x cols grid (row-major,
    // entry row * cols + col, at the samples' parameters, joints taken from
    // the piece after them); zero outside the layout. The same values as At,
    // with the work per row and per column shared.
    virtual std::vector<SurfacePartials> Grid(const SampleLayout& layout) const;

    // The interior joint lines, as u values (lines of constant u) and v
    // values, in increasing order; empty for a scheme of one piece.
    std::vector<double> JointsU;
    std::vector<double> JointsV;
};

// The derivative form of each kind, in kind order (kPartialsForms[k].kind ==
// k), read beside kSurfaceKinds. make returns null when the engine has no net.
struct PartialsFormRow {
    SurfaceKind kind;
    std::unique_ptr<PartialsForm> (*make)(const SurfaceEngine& engine);
};

std::unique_ptr<PartialsForm> MakeBezierPartials(const SurfaceEngine& engine);
std::unique_ptr<PartialsForm> MakeTriangularPartials(const SurfaceEngine& engine);
std::unique_ptr<PartialsForm> MakeCardinalPartials(const SurfaceEngine& engine);
std::unique_ptr<PartialsForm> MakeBetaPartials(const SurfaceEngine& engine);
std::unique_ptr<PartialsForm> MakeBSplinePartials(const SurfaceEngine& engine);
std::unique_ptr<PartialsForm> MakeCoonsPartials(const SurfaceEngine& engine);

inline constexpr std::array<PartialsFormRow, 6> kPartialsForms = { {
    { kBezier, &MakeBezierPartials },
    { kTriangularBezier, &MakeTriangularPartials },
    { kCardinal, &MakeCardinalPartials },
    { kBetaSpline, &MakeBetaPartials },
    { kBSpline, &MakeBSplinePartials },
    { kCoons, &MakeCoonsPartials },
} };

// The form of kind over engine's net; null for kNoSurface, a kind without a
// row, a missing net or a net smaller than the scheme needs (4 x 4 for the
// B-spline, 2 x 2 otherwise; the triangular patch reads its 6 x 6 triangle).
std::unique_ptr<PartialsForm> MakePartialsForm(const SurfaceEngine& engine, SurfaceKind kind);

// The parameter of sample index of count samples along one direction.
inline double GridParameter(int index, int count)
{
    return count > 1 ? static_cast<double>(index) / (count - 1) : 0.0;
}

} // namespace surfaces
