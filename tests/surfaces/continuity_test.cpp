#include "surfaces/continuity.h"
#include "surfaces/surface_kinds.h"
#include "surfaces/surface_partials.h"
#include "surfaces/test_nets.h"

#include <gtest/gtest.h>

namespace surfaces {

namespace {

struct ContinuityCase {
    const char* name;
    SurfaceKind kind;
    float tension;
    float beta1;
    float beta2;
    // Interior joint lines (u lines + v lines) and what every one reaches.
    std::size_t joints;
    Continuity reached;
    // Whether the first derivative across the lines is continuous (C1),
    // for the cases where the reached level hides it.
    bool c1;
};

// The 6 x 6 net: 5 spans per direction for the span-wise schemes, 3 knot
// spans for the clamped B-spline, one piece for the others.
constexpr ContinuityCase kCases[] = {
    { "bezier: one piece", kBezier, 0.5f, 1, 0, 0, Continuity::kNone, false },
    { "triangular: one piece", kTriangularBezier, 0.5f, 1, 0, 0, Continuity::kNone, false },
    { "coons: one patch", kCoons, 0.5f, 1, 0, 0, Continuity::kNone, false },
    { "bspline: C2 at its knots", kBSpline, 0.5f, 1, 0, 4, Continuity::kC2, true },
    { "cardinal: C1, curvature jumps", kCardinal, 0.5f, 1, 0, 8, Continuity::kC1, true },
    { "cardinal a = 0.2: C1", kCardinal, 0.2f, 1, 0, 8, Continuity::kC1, true },
    { "beta 1, 0: the uniform B-spline, C2", kBetaSpline, 0.5f, 1, 0, 8, Continuity::kC2, true },
    { "beta 1, 5: C1 and G2", kBetaSpline, 0.5f, 1, 5, 8, Continuity::kG2, true },
    { "beta 2, 0: G2 but not C1", kBetaSpline, 0.5f, 2, 0, 8, Continuity::kG2, false },
    { "beta 0.5, 3: G2 but not C1", kBetaSpline, 0.5f, 0.5f, 3, 8, Continuity::kG2, false },
};

class ContinuityTable : public testing::TestWithParam<ContinuityCase> { };

TEST_P(ContinuityTable, ReportsWhatTheSchemeReaches)
{
    const ContinuityCase& c = GetParam();
    for (unsigned seed : { 4u, 31u, 2024u }) {
        auto engine = test_nets::SeededEngine(seed, 36);
        engine->SurfKind = c.kind;
        engine->TensionA = c.tension;
        engine->Beta1 = c.beta1;
        engine->Beta2 = c.beta2;
        const ContinuityReport report = ReportContinuity(*engine);
        ASSERT_EQ(report.joints.size(), c.joints) << c.name;
        for (const JointContinuity& j : report.joints) {
            EXPECT_EQ(j.reached, c.reached)
                << c.name << ", seed " << seed << ", " << j.direction << " line " << j.index
                << ": curvature jump " << j.curvatureJump << ", derivative jump "
                << j.derivativeJump << ", second " << j.secondDerivativeJump;
            EXPECT_EQ(j.c1, c.c1) << c.name << ", " << j.direction << " line " << j.index;
            EXPECT_TRUE(j.c0 && j.g1);
            EXPECT_EQ(j.degeneratePoints, 0);
            if (c.reached != Continuity::kC2) {
                EXPECT_GT(j.secondDerivativeJump, 1e-6) << c.name;
            }
            if (c.kind == kCardinal) {
                EXPECT_GT(j.curvatureJump, 1e-6) << c.name;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(KindsAndParameters, ContinuityTable, testing::ValuesIn(kCases),
    [](const testing::TestParamInfo<ContinuityCase>& info) { return std::to_string(info.index); });

TEST(Continuity, BSplineJointsLieOnItsInteriorKnots)
{
    auto engine = test_nets::SeededEngine(4, 36);
    engine->SurfKind = kBSpline;
    const ContinuityReport report = ReportContinuity(*engine);
    ASSERT_EQ(report.joints.size(), 4u);
    EXPECT_EQ(report.joints[0].direction, 'u');
    EXPECT_DOUBLE_EQ(report.joints[0].parameter, 1 / 3.0);
    EXPECT_DOUBLE_EQ(report.joints[1].parameter, 2 / 3.0);
    EXPECT_EQ(report.joints[2].direction, 'v');
}

// With tension 0 the Cardinal tangents across every net line vanish on both
// sides: the first derivative is continuous (zero), but there is no tangent
// plane there, so the report reaches C1 without G1.
TEST(Continuity, CardinalTensionZeroHasZeroTangentsAtTheNetLines)
{
    auto engine = test_nets::SeededEngine(8, 36);
    engine->SurfKind = kCardinal;
    engine->TensionA = 0;
    const ContinuityReport report = ReportContinuity(*engine);
    ASSERT_EQ(report.joints.size(), 8u);
    for (const JointContinuity& j : report.joints) {
        EXPECT_EQ(j.crossTangent, 0);
        EXPECT_EQ(j.degeneratePoints, engine->SampCols);
        EXPECT_TRUE(j.c0 && j.c1);
        EXPECT_FALSE(j.g1);
        EXPECT_EQ(j.reached, Continuity::kC1);
    }
    // The partials at a net point itself: no cross tangent along either line.
    auto form = MakePartialsForm(*engine, kCardinal);
    const SurfacePartials p = form->At(0.4, 0.6);
    EXPECT_EQ(p.Su.z, 0);
    EXPECT_EQ(p.Sv.z, 0);
}

// Beta1 = 1, Beta2 = 0 is the uniform cubic B-spline: its weights are
// (1-t)^3/6, (3t^3 - 6t^2 + 4)/6, (-3t^3 + 3t^2 + 3t + 1)/6, t^3/6 over each
// 4 x 4 block, so the partials are those of that tensor product.
TEST(Continuity, BetaOneZeroIsTheUniformBSpline)
{
    auto engine = test_nets::SeededEngine(12, 36);
    engine->Beta1 = 1;
    engine->Beta2 = 0;
    auto form = MakePartialsForm(*engine, kBetaSpline);
    const auto weights = [](double t, double w[4], double d[4]) {
        w[0] = (1 - t) * (1 - t) * (1 - t) / 6;
        w[1] = (3 * t * t * t - 6 * t * t + 4) / 6;
        w[2] = (-3 * t * t * t + 3 * t * t + 3 * t + 1) / 6;
        w[3] = t * t * t / 6;
        d[0] = -(1 - t) * (1 - t) / 2;
        d[1] = (9 * t * t - 12 * t) / 6;
        d[2] = (-9 * t * t + 6 * t + 3) / 6;
        d[3] = t * t / 2;
    };
    for (double u : { 0.0, 0.13, 0.5, 0.77, 1.0 }) {
        for (double v : { 0.0, 0.31, 0.6, 0.99 }) {
            const int p = std::min(static_cast<int>(u * 5), 4);
            const int q = std::min(static_cast<int>(v * 5), 4);
            double wu[4], du[4], wv[4], dv[4];
            weights(u * 5 - p, wu, du);
            weights(v * 5 - q, wv, dv);
            Point3 S;
            Point3 Su;
            for (int k = 0; k < 4; ++k)
                for (int l = 0; l < 4; ++l) {
                    const Point3 P = engine->FantomV(p - 1 + k, q - 1 + l);
                    S = S + (wu[k] * wv[l]) * P;
                    Su = Su + (5 * du[k] * wv[l]) * P;
                }
            const SurfacePartials got = form->At(u, v);
            EXPECT_TRUE(test_nets::Near(got.S, S, 1e-12)) << u << ", " << v;
            EXPECT_TRUE(test_nets::Near(got.Su, Su, 1e-11)) << u << ", " << v;
        }
    }
}

} // namespace

} // namespace surfaces
