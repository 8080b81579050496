#pragma once

#include "geometry/point3.h"
#include "surfaces/sample_layout.h"
#include "surfaces/surface_engine.h"
#include "surfaces/surface_partials.h"

#include <vector>

namespace surfaces {

// The differential quantities of a surface at one point, from its first
// (E, F, G) and second (L, M, N) fundamental forms:
//
//   normal = Su x Sv / |Su x Sv|
//   K = (LN - M^2) / (EG - F^2)
//   H = (EN - 2FM + GL) / (2 (EG - F^2))
//   k1, k2 = H +- sqrt(H^2 - K),  k1 >= k2
//
// H and the principal curvatures are signed along the normal: a surface that
// bends towards its normal (z = x^2 + y^2 with the +z normal of a flat net)
// has H > 0.
struct Curvatures {
    Point3 normal { 0, 0, 1 };
    double K = 0;
    double H = 0;
    double k1 = 0;
    double k2 = 0;
    // Su x Sv has no direction (a zero tangent, parallel tangents, or a
    // value that is not finite): the normal is then (0, 0, 1), and K, H, k1,
    // k2 are 0, never NaN.
    bool degenerate = false;
};

// |Su x Sv| at or below this share of |Su| |Sv| counts as no direction.
constexpr double kDegenerateSine = 1e-10;

Curvatures CurvaturesOf(const SurfacePartials& p);

// The quantities of every sample of the engine's current kind, row-major
// (entry row * cols + col), from its derivative form at the sample's
// parameters. Samples outside the layout (beyond the triangle of the
// triangular patch) are left degenerate.
struct GridCurvatures {
    SampleLayout layout;
    std::vector<Curvatures> samples;

    const Curvatures& At(int row, int col) const
    {
        return samples[static_cast<std::size_t>(row) * layout.cols + col];
    }
};

// Empty (no samples) for kNoSurface or missing grids.
GridCurvatures AnalyseGrid(const SurfaceEngine& engine);

// The point quantity a curvature colouring shows.
enum class CurvatureQuantity { kGaussian, kMean, kMaxAbsolute };
double QuantityOf(const Curvatures& c, CurvatureQuantity quantity);

// A symmetric range [-R, R] for colouring: R is the 95th percentile of
// |value| over the non-degenerate samples of the layout, so a few extreme
// values do not wash out the rest; 1 when they are all zero or there are
// none.
double RobustRange(const GridCurvatures& grid, CurvatureQuantity quantity);

// Scalar products of points taken as vectors.
double Dot(const Point3& a, const Point3& b);
Point3 Cross(const Point3& a, const Point3& b);
double Length(const Point3& a);

} // namespace surfaces
