#include "support/exact_surface_cases.h"
#include "surfaces/exact_form.h"

#include <gtest/gtest.h>
#include <numeric>

namespace surfaces {

namespace {

using namespace exact_cases;

} // namespace

TEST(ExactForm, AgreesWithTheSchemeAtEverySample)
{
    for (const ExactCase& c : Cases({ 0, 13, 99 })) {
        // Given an evaluated surface and its B-spline form
        const auto engine = Evaluated(c);
        const BSplineForm form = ExactForm(*engine);

        // When the form is evaluated at every sample's parameters
        double worstExact = 0, worstViewer = 0;
        const SampleLayout layout = engine->Layout();
        for (int l = 0; l < layout.rows; ++l)
            for (int k = 0; k < layout.RowLength(l); ++k) {
                const Point2 at = SampleParameters(*engine, l, k);
                const Point3 point = EvaluateForm(form, at.x, at.y);
                const std::optional<Point3> reference = ExactReference(*engine, l, k);
                if (reference)
                    worstExact = std::max(worstExact, Distance(point, *reference));
                if (c.kind != kCoons || reference)
                    worstViewer = std::max(worstViewer, Distance(point, engine->Samp[l][k]));
            }

        // Then it is the scheme's surface, and the viewer's samples lie on it
        // as closely as the viewer computes them
        EXPECT_LE(worstExact, ExactTolerance(*engine)) << c.Name();
        EXPECT_LE(worstViewer, ViewerTolerance(*engine)) << c.Name();
    }
}

TEST(ExactForm, IsAValidClampedBSplineOverTheUnitSquare)
{
    const struct {
        SurfaceKind kind;
        int degree;
        int poles;
    } cases[] = {
        { kBezier, 5, 6 },
        { kTriangularBezier, 5, 6 },
        { kCardinal, 3, 16 },
        { kBetaSpline, 3, 16 },
        { kBSpline, 3, 6 },
        { kCoons, 5, 6 },
    };
    for (const auto& c : cases) {
        const auto engine = Evaluated({ c.kind, 7, 36 });
        const BSplineForm form = ExactForm(*engine);
        const std::string name(SurfaceKindName(c.kind));
        EXPECT_EQ(form.degreeU, c.degree) << name;
        EXPECT_EQ(form.degreeV, c.degree) << name;
        EXPECT_EQ(form.polesU, c.poles) << name;
        EXPECT_EQ(form.polesV, c.poles) << name;
        EXPECT_EQ(form.poles.size(), static_cast<std::size_t>(c.poles * c.poles)) << name;
        for (const auto& [knots, mults, degree, poles] :
            { std::tie(form.knotsU, form.multsU, form.degreeU, form.polesU),
                std::tie(form.knotsV, form.multsV, form.degreeV, form.polesV) }) {
            ASSERT_EQ(knots.size(), mults.size()) << name;
            EXPECT_EQ(knots.front(), 0) << name;
            EXPECT_EQ(knots.back(), 1) << name;
            EXPECT_TRUE(std::is_sorted(knots.begin(), knots.end())) << name;
            EXPECT_EQ(std::adjacent_find(knots.begin(), knots.end()), knots.end()) << name;
            // Clamped: the ends degree + 1 times, inner knots at most degree.
            EXPECT_EQ(mults.front(), degree + 1) << name;
            EXPECT_EQ(mults.back(), degree + 1) << name;
            for (std::size_t k = 1; k + 1 < mults.size(); ++k)
                EXPECT_LE(mults[k], degree) << name;
            EXPECT_EQ(std::accumulate(mults.begin(), mults.end(), 0), poles + degree + 1) << name;
        }
    }
}

TEST(ExactForm, TheTriangularEdgeOppositeTheOriginIsOnePoint)
{
    // The map (s, t) -> (s, (1 - s) t) sends the edge s = 1 to the corner
    // Net[5][0]: every t there gives that point.
    const auto engine = Evaluated({ kTriangularBezier, 20240501, 36 });
    const BSplineForm form = ExactForm(*engine);
    for (double t : { 0.0, 0.3, 1.0 }) {
        const Point3 p = EvaluateForm(form, 1, t);
        EXPECT_LE(Distance(p, engine->Net[5][0]), ExactTolerance(*engine)) << t;
    }
}

TEST(ExactForm, TheCoonsFirstRowAndBorderColumnsAreTheOnlySamplesOffTheBlend)
{
    // The viewer's Coons evaluator rewrites its grid in place: its first row
    // and its first and last columns come out on curves other than the
    // blend's borders, so a file of the blend measures and reports them.
    const auto engine = Evaluated({ kCoons, 7, 36 });
    const BSplineForm form = ExactForm(*engine);
    const int lastRow = engine->SampRows - 1, lastCol = engine->SampCols - 1;
    double worstOff = 0;
    for (int l = 0; l <= lastRow; ++l)
        for (int k = 0; k <= lastCol; ++k) {
            const Point2 at = SampleParameters(*engine, l, k);
            const double d = Distance(EvaluateForm(form, at.x, at.y), engine->Samp[l][k]);
            if (l == 0 || k == 0 || k == lastCol)
                worstOff = std::max(worstOff, d);
            else
                EXPECT_LE(d, ExactTolerance(*engine)) << l << ", " << k;
        }
    EXPECT_GT(worstOff, 1e-3);
}

} // namespace surfaces
