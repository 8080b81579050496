/*
 * Turns the first and second partial derivatives of a surface into normals and curvatures, point
 * by point, and reduces a whole grid of them to one colouring range. AnalyseGrid obtains the
 * partials from the engine's derivative form and passes those inside the layout through
 * CurvaturesOf. RobustRange then reads the finished grid through QuantityOf, skipping samples
 * flagged degenerate.
 */
#include "surfaces/curvature.h"

#include <algorithm>
#include <cmath>

namespace surfaces {

double Dot(const Point3& a, const Point3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Point3 Cross(const Point3& a, const Point3& b)
{
    return Point3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

double Length(const Point3& a)
{
    return std::sqrt(Dot(a, a));
}

Curvatures CurvaturesOf(const SurfacePartials& p)
{
    Curvatures c;
    const Point3 cross = Cross(p.Su, p.Sv);
    const double E = Dot(p.Su, p.Su);
    const double F = Dot(p.Su, p.Sv);
    const double G = Dot(p.Sv, p.Sv);
    // EG - F^2 = |Su x Sv|^2, taken from the cross product without the
    // cancellation of the difference.
    const double det = Dot(cross, cross);
    const double lengths = E * G;
    // Both sides are squared lengths, hence the squared sine. The negated strict comparison also
    // rejects a zero tangent, where it reads 0 > 0, so the divisions by area and det below never
    // see zero.
    if (!std::isfinite(det) || !std::isfinite(lengths)
        || !(det > (kDegenerateSine * kDegenerateSine) * lengths)) {
        c.degenerate = true;
        return c;
    }
    const double area = std::sqrt(det);
    const Point3 n = (1 / area) * cross;
    const double L = Dot(p.Suu, n);
    const double M = Dot(p.Suv, n);
    const double N = Dot(p.Svv, n);
    const double inverse = 1 / det;
    const double K = (L * N - M * M) * inverse;
    const double H = (E * N - 2 * F * M + G * L) * (0.5 * inverse);
    // H * H - K cannot be negative in exact arithmetic, but where k1 equals k2 rounding can push
    // it just below zero, and the root would be NaN.
    const double root = std::sqrt(std::max(0.0, H * H - K));
    // A finite H near 1e200 still overflows when squared, so root needs its own test. Results are
    // stored only after this check, leaving a degenerate sample with its defaults.
    if (!std::isfinite(K) || !std::isfinite(H) || !std::isfinite(root)) {
        c.degenerate = true;
        return c;
    }
    c.normal = n;
    c.K = K;
    c.H = H;
    c.k1 = H + root;
    c.k2 = H - root;
    return c;
}

GridCurvatures AnalyseGrid(const SurfaceEngine& engine)
{
    GridCurvatures grid;
    if (engine.SurfKind == kNoSurface || !engine.HasGrids())
        return grid;
    const std::unique_ptr<PartialsForm> form = MakePartialsForm(engine, engine.SurfKind);
    if (!form)
        return grid;
    grid.layout = engine.Layout();
    const int rows = grid.layout.rows;
    const int cols = grid.layout.cols;
    Curvatures degenerate;
    degenerate.degenerate = true;
    // Starting from degenerate entries lets the loop skip the tail of short rows.
    grid.samples.assign(static_cast<std::size_t>(rows) * cols, degenerate);
    const std::vector<SurfacePartials> partials = form->Grid(grid.layout);
    for (int i = 0; i < rows; ++i) {
        const int length = grid.layout.RowLength(i);
        for (int j = 0; j < length; ++j) {
            const std::size_t k = static_cast<std::size_t>(i) * cols + j;
            grid.samples[k] = CurvaturesOf(partials[k]);
        }
    }
    return grid;
}

double QuantityOf(const Curvatures& c, CurvatureQuantity quantity)
{
    switch (quantity) {
    case CurvatureQuantity::kGaussian:
        return c.K;
    case CurvatureQuantity::kMean:
        return c.H;
    case CurvatureQuantity::kMaxAbsolute:
        return std::max(std::fabs(c.k1), std::fabs(c.k2));
    }
    return 0;
}

double RobustRange(const GridCurvatures& grid, CurvatureQuantity quantity)
{
    constexpr double kFallback = 1.0;
    std::vector<double> magnitudes;
    magnitudes.reserve(grid.samples.size());
    for (int i = 0; i < grid.layout.rows; ++i)
        for (int j = 0; j < grid.layout.RowLength(i); ++j)
            if (const Curvatures& c = grid.At(i, j); !c.degenerate)
                magnitudes.push_back(std::fabs(QuantityOf(c, quantity)));
    if (magnitudes.empty())
        return kFallback;
    // Nearest rank: the smallest value with at least 95 % of them at or below it.
    const std::size_t at = (magnitudes.size() * 95 + 99) / 100 - 1;
    // With 20 magnitudes, at is 1999 / 100 - 1 = 18, the second largest; a single one gives 0.
    // Only that position needs sorting.
    std::nth_element(
        magnitudes.begin(), magnitudes.begin() + static_cast<long>(at), magnitudes.end());
    const double range = magnitudes[at];
    return range > 1e-12 ? range : kFallback;
}

} // namespace surfaces
