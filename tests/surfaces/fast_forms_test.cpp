#include "support/evaluator_forms.h"
#include "surfaces/test_nets.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <ostream>
#include <string>
#include <tuple>

namespace surfaces {

// The viewer runs fast forms of the evaluators; each must give exactly the
// bits of its plain form, on every sample, for every net, density and surface
// parameter. Samples are compared with memcmp, so NaN results compare too.

namespace {

using test_nets::FillSamp;
using test_nets::SeededEngine;

constexpr int kDensities[] = { 1, 5, 6, 15, 36, 99 };
constexpr unsigned kSeeds[] = { 3, 2024, 4294967295u };

// The first sample whose bits differ between the two grids, or "" when none.
std::string FirstDifference(const NetData& a, const NetData& b)
{
    if (a.SampRows != b.SampRows || a.SampCols != b.SampCols)
        return "grid sizes differ";
    for (int i = 0; i < a.SampRows; ++i)
        for (int j = 0; j < a.SampCols; ++j)
            if (std::memcmp(&a.Samp[i][j], &b.Samp[i][j], sizeof(Point3)) != 0)
                return "sample " + std::to_string(i) + "," + std::to_string(j) + ": "
                    + testing::PrintToString(
                        test_nets::SameBits(a.Samp[i][j], b.Samp[i][j]).failure_message());
    return "";
}

// Runs the fast form on one engine and the plain form on a copy of its net,
// both grids starting from the same marker (the triangular forms leave samples
// outside their triangle alone), and reports the first differing sample.
std::string CompareForms(const EvaluatorForms& form, SurfaceEngine& fast, SurfaceEngine& plain)
{
    const Point3 marker(-7.5, 3.25, 1e300);
    FillSamp(fast, marker);
    FillSamp(plain, marker);
    form.RunFast(fast);
    form.RunPlain(plain);
    return FirstDifference(fast, plain);
}

// Gives the engine a sample grid of rows x cols of its own, in place of the
// one its density made.
void ReplaceGrid(SurfaceEngine& engine, int rows, int cols)
{
    engine.DelSamp();
    engine.SampRows = rows;
    engine.SampCols = cols;
    engine.Samp = new Point3*[rows];
    for (int i = 0; i < rows; ++i)
        engine.Samp[i] = new Point3[cols];
}

// Copies the net and the surface parameters of from into to.
void CopyNet(const SurfaceEngine& from, SurfaceEngine& to)
{
    for (int i = 0; i < from.NetRows; ++i)
        for (int j = 0; j < from.NetCols; ++j)
            to.Net[i][j] = from.Net[i][j];
    to.TensionA = from.TensionA;
    to.Beta1 = from.Beta1;
    to.Beta2 = from.Beta2;
}

class FastFormMatchesPlain
    : public testing::TestWithParam<std::tuple<EvaluatorForms, int, unsigned>> { };

TEST_P(FastFormMatchesPlain, BitForBitOnSeededNets)
{
    // Given two engines with the same seeded net
    const auto [form, density, seed] = GetParam();
    auto fast = SeededEngine(seed, density);
    auto plain = SeededEngine(seed, density);
    // When each form evaluates, then every sample has the same bits
    EXPECT_EQ(CompareForms(form, *fast, *plain), "");
}

INSTANTIATE_TEST_SUITE_P(AllDensities, FastFormMatchesPlain,
    testing::Combine(testing::ValuesIn(kEvaluatorForms), testing::ValuesIn(kDensities),
        testing::ValuesIn(kSeeds)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).Name()) + "_density"
            + std::to_string(std::get<1>(info.param)) + "_seed"
            + std::to_string(std::get<2>(info.param));
    });

class FastFormOnUnusualNets : public testing::TestWithParam<EvaluatorForms> { };

TEST_P(FastFormOnUnusualNets, NonSquareGrid)
{
    // Given a grid of 3 samples per span along u but 2 along v (11 x 6), so a
    // mix-up of rows and columns cannot go unseen
    auto fast = SeededEngine(41, 1);
    auto plain = SeededEngine(41, 1);
    for (SurfaceEngine* engine : { fast.get(), plain.get() }) {
        engine->SpanPtsU = 3;
        engine->SpanPtsV = 2;
        ReplaceGrid(*engine, 11, 6);
    }
    // Then both forms agree bit for bit
    EXPECT_EQ(CompareForms(GetParam(), *fast, *plain), "");
}

TEST_P(FastFormOnUnusualNets, SignedZerosAndTinyAndHugeHeights)
{
    // Given a net whose heights are -0, +0, subnormal and near the overflow
    // limit, where a reordered or skipped operation would show in the bits
    auto fast = SeededEngine(5, 36);
    const double heights[]
        = { -0.0, 0.0, std::numeric_limits<double>::denorm_min(), -1e-310, 1e307, -3e306 };
    for (int i = 0; i < fast->NetRows; ++i)
        for (int j = 0; j < fast->NetCols; ++j)
            fast->Net[i][j].z = heights[(i + 2 * j) % 6];
    auto plain = SeededEngine(5, 36);
    CopyNet(*fast, *plain);
    // Then both forms agree bit for bit
    EXPECT_EQ(CompareForms(GetParam(), *fast, *plain), "");
}

TEST_P(FastFormOnUnusualNets, NonFiniteNetPoints)
{
    // Given nets with one infinite, NaN or largest finite coordinate, where a
    // basis value of zero need not make a zero term (0 * inf is NaN)
    for (double bad : { std::numeric_limits<double>::infinity(), std::nan(""),
             std::numeric_limits<double>::max() }) {
        for (auto [i, j] : { std::pair { 0, 0 }, { 2, 3 }, { 5, 1 } }) {
            auto fast = SeededEngine(9, 15);
            fast->Net[i][j].y = bad;
            auto plain = SeededEngine(9, 15);
            CopyNet(*fast, *plain);
            // Then both forms agree bit for bit, NaNs included
            EXPECT_EQ(CompareForms(GetParam(), *fast, *plain), "")
                << "bad value " << bad << " at " << i << "," << j;
        }
    }
}

TEST_P(FastFormOnUnusualNets, RowsOfEveryLengthModuloFour)
{
    // Given rows of 6, 11, 16 and 21 samples, whose 3 x 6 .. 3 x 21 doubles
    // leave 2, 1, 0 and 3 doubles over four-double vectors, so a vector at the
    // end of a row that reaches past it or misses its last samples shows
    for (int density : { 1, 6, 12, 18 }) {
        auto fast = SeededEngine(77, density);
        auto plain = SeededEngine(77, density);
        // Then both forms agree bit for bit
        EXPECT_EQ(CompareForms(GetParam(), *fast, *plain), "") << "density " << density;
    }
}

TEST(TriangularFastForm, GroupsOfSamplesThatSpanRows)
{
    // The fast form takes four samples at a time, and a group that does not
    // fit in the rest of its row continues in the next rows. Given grids whose
    // rows are shorter than a group (down to one sample), a single row, and
    // a triangle that ends in a part-filled group
    const EvaluatorForms& form = kEvaluatorForms[kTriangularBezier];
    for (auto [rows, cols] : { std::pair { 11, 2 }, { 2, 11 }, { 7, 1 }, { 1, 7 }, { 3, 3 } }) {
        auto fast = SeededEngine(77, 1);
        auto plain = SeededEngine(77, 1);
        for (SurfaceEngine* engine : { fast.get(), plain.get() })
            ReplaceGrid(*engine, rows, cols);
        // Then both forms agree bit for bit
        EXPECT_EQ(CompareForms(form, *fast, *plain), "") << rows << " x " << cols;
    }
}

TEST(CoonsFastForm, FewRowsAndColumns)
{
    // The fast form blends row 0 alone and the later rows two at a time,
    // with a last row of its own when their number is odd, and blends the
    // samples after a row's first four at a time. Given grids of 2 to 5 rows
    // (one row after row 0, one pair, a pair and a row, two pairs) and of 2 to
    // 6 columns (1 to 5 samples after the first)
    const EvaluatorForms& form = kEvaluatorForms[kCoons];
    for (int rows = 2; rows <= 5; ++rows)
        for (int cols = 2; cols <= 6; ++cols) {
            auto fast = SeededEngine(31, 1);
            auto plain = SeededEngine(31, 1);
            for (SurfaceEngine* engine : { fast.get(), plain.get() })
                ReplaceGrid(*engine, rows, cols);
            // Then both forms agree bit for bit
            EXPECT_EQ(CompareForms(form, *fast, *plain), "") << rows << " x " << cols;
        }
}

INSTANTIATE_TEST_SUITE_P(Evaluators, FastFormOnUnusualNets, testing::ValuesIn(kEvaluatorForms),
    [](const auto& info) { return std::string(info.param.Name()); });

// The surface parameters over their ranges, at the densities where spans
// have 2, 3 and 18 samples: tension a from 0 to 1, bias beta1 from just above
// zero to large, tension beta2 from 0 to large (and delta^2 = 0, which only
// a negative beta2 reaches: every sample becomes the origin).
struct SurfaceParameters {
    float tensionA, beta1, beta2;
};

const SurfaceParameters kParameterCases[] = {
    { 0.0f, 1e-13f, 0.0f },
    { 0.25f, 0.5f, 0.5f },
    { 0.5f, 1.0f, 0.0f },
    { 0.75f, 3.0f, 10.0f },
    { 1.0f, 1e3f, 1e6f },
    { 0.1f, 1e6f, 0.0f },
    { 0.9f, 1.0f, -12.0f },
};

class FastFormOverParameters
    : public testing::TestWithParam<std::tuple<EvaluatorForms, SurfaceParameters>> { };

TEST_P(FastFormOverParameters, BitForBit)
{
    const auto [form, parameters] = GetParam();
    for (int density : { 5, 6, 99 }) {
        // Given the surface parameters on a seeded net
        auto fast = SeededEngine(123, density);
        fast->TensionA = parameters.tensionA;
        fast->Beta1 = parameters.beta1;
        fast->Beta2 = parameters.beta2;
        auto plain = SeededEngine(123, density);
        CopyNet(*fast, *plain);
        // Then both forms agree bit for bit
        EXPECT_EQ(CompareForms(form, *fast, *plain), "") << "density " << density;
    }
}

INSTANTIATE_TEST_SUITE_P(SpanSchemes, FastFormOverParameters,
    testing::Combine(testing::Values(kEvaluatorForms[2], kEvaluatorForms[3]),
        testing::ValuesIn(kParameterCases)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).Name()) + "_case" + std::to_string(info.index);
    });

// Grids of given span sizes on the 6 x 6 net: 5 samples per span along v is
// the fewest where four samples reach into a second span at every offset,
// 4 the most where they can reach into a third; along u, 2 samples per span
// share every other row; 40 along v is a span longer than one run of the
// Beta-spline's column strips (more than thirteen vectors), so a span is
// split into strips.
struct SpanSize {
    int alongU, alongV;
};

const SpanSize kSpanSizes[]
    = { { 2, 4 }, { 2, 5 }, { 3, 6 }, { 5, 7 }, { 4, 9 }, { 18, 18 }, { 3, 40 } };

class FastFormOverSpanSizes : public testing::TestWithParam<std::tuple<EvaluatorForms, SpanSize>> {
};

TEST_P(FastFormOverSpanSizes, BitForBit)
{
    // Given a seeded net and a grid of the given span sizes
    const auto [form, size] = GetParam();
    auto fast = SeededEngine(77, 1);
    auto plain = SeededEngine(77, 1);
    for (SurfaceEngine* engine : { fast.get(), plain.get() }) {
        engine->SpanPtsU = size.alongU;
        engine->SpanPtsV = size.alongV;
        ReplaceGrid(*engine, (size.alongU - 1) * (engine->NetRows - 1) + 1,
            (size.alongV - 1) * (engine->NetCols - 1) + 1);
    }
    // Then both forms agree bit for bit
    EXPECT_EQ(CompareForms(form, *fast, *plain), "");
}

TEST(CardinalFastForm, EverySpanSizeOfTheViewersNetAlongV)
{
    // Given the 6 x 6 net with 2 to 18 samples per span along v, the sizes
    // the viewer's densities reach: runs of 1 to 13 whole vectors, the
    // longest of them written out in full
    const EvaluatorForms& cardinal = kEvaluatorForms[kCardinal];
    for (int alongV = 2; alongV <= 18; ++alongV) {
        auto fast = SeededEngine(5, 1);
        auto plain = SeededEngine(5, 1);
        for (SurfaceEngine* engine : { fast.get(), plain.get() }) {
            engine->SpanPtsU = 3;
            engine->SpanPtsV = alongV;
            ReplaceGrid(
                *engine, 2 * (engine->NetRows - 1) + 1, (alongV - 1) * (engine->NetCols - 1) + 1);
        }
        // Then both forms agree bit for bit
        EXPECT_EQ(CompareForms(cardinal, *fast, *plain), "") << alongV << " samples along v";
    }
}

INSTANTIATE_TEST_SUITE_P(SpanSchemes, FastFormOverSpanSizes,
    testing::Combine(
        testing::Values(kEvaluatorForms[2], kEvaluatorForms[3]), testing::ValuesIn(kSpanSizes)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).Name()) + "_u"
            + std::to_string(std::get<1>(info.param).alongU) + "_v"
            + std::to_string(std::get<1>(info.param).alongV);
    });

} // namespace

} // namespace surfaces
