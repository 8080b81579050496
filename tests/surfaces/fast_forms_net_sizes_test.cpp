#include "support/evaluator_forms.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <string>

namespace surfaces {

// The fast forms keep their six-point curves in registers for the viewer's
// 6 x 6 net and take a general path for other nets; both must give the bits
// of the plain form. (The triangular patch is defined on a 6 x 6 net only.)

namespace {

struct NetSize {
    int rows, cols;
};

constexpr NetSize kNetSizes[] = { { 4, 4 }, { 5, 7 }, { 7, 5 }, { 6, 8 }, { 8, 6 } };
constexpr int kDensities[] = { 5, 36 };

std::unique_ptr<SurfaceEngine> Engine(NetSize size, int density)
{
    auto engine = std::make_unique<SurfaceEngine>();
    engine->Density = density;
    engine->SeedRandom(2024);
    engine->CreateNet(size.rows, size.cols);
    return engine;
}

class FastFormOnOtherNetSizes : public testing::TestWithParam<EvaluatorForms> { };

TEST_P(FastFormOnOtherNetSizes, BitForBit)
{
    const EvaluatorForms& form = GetParam();
    for (const NetSize size : kNetSizes)
        for (int density : kDensities) {
            auto fast = Engine(size, density);
            auto plain = Engine(size, density);
            ASSERT_TRUE(fast->HasGrids() && plain->HasGrids());
            form.RunFast(*fast);
            form.RunPlain(*plain);
            for (int i = 0; i < fast->SampRows; ++i)
                for (int j = 0; j < fast->SampCols; ++j)
                    ASSERT_EQ(std::memcmp(&fast->Samp[i][j], &plain->Samp[i][j], sizeof(Point3)), 0)
                        << size.rows << " x " << size.cols << " net, density " << density
                        << ", sample " << i << "," << j;
        }
}

INSTANTIATE_TEST_SUITE_P(RectangularSchemes, FastFormOnOtherNetSizes,
    testing::Values(kEvaluatorForms[kBezier], kEvaluatorForms[kCardinal],
        kEvaluatorForms[kBetaSpline], kEvaluatorForms[kBSpline], kEvaluatorForms[kCoons]),
    [](const testing::TestParamInfo<EvaluatorForms>& info) {
        return std::string(info.param.Name());
    });

TEST(BSplineFastForm, NonFiniteNetsOfFourColumns)
{
    // Given nets of four columns with an infinite or NaN coordinate: no term
    // may be skipped (0 * inf is NaN), so every sample row has the support of
    // the whole net, and the one run of columns is still four wide; the fast
    // form then sums blocks of rows over all the net rows
    const EvaluatorForms& form = kEvaluatorForms[kBSpline];
    for (const NetSize size : { NetSize { 4, 4 }, NetSize { 7, 4 } })
        for (double bad : { std::numeric_limits<double>::infinity(), std::nan("") }) {
            auto fast = Engine(size, 36);
            auto plain = Engine(size, 36);
            fast->Net[1][2].z = bad;
            plain->Net[1][2].z = bad;
            form.RunFast(*fast);
            form.RunPlain(*plain);
            // Then both forms agree bit for bit, NaNs included
            for (int i = 0; i < fast->SampRows; ++i)
                for (int j = 0; j < fast->SampCols; ++j)
                    ASSERT_EQ(std::memcmp(&fast->Samp[i][j], &plain->Samp[i][j], sizeof(Point3)), 0)
                        << size.rows << " x " << size.cols << " net, " << bad << ", sample " << i
                        << "," << j;
        }
}

} // namespace

} // namespace surfaces
