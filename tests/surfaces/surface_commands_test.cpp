/*
 * Checks the editing of a surface as values: a state is copied out of an engine, altered by a
 * change, and written back. Changed is tested on plain states first, then SurfaceCommands applies
 * changes and restores states on a live SurfaceEngine. Comparisons of whole states go through
 * SameBits, so a rounded coordinate or a lost sign of zero fails a test. Seeded engines serve as
 * the reference for nets and samples.
 */
#include "surfaces/surface_commands.h"
#include "surfaces/surface_kinds.h"
#include "test_nets.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace surfaces {
namespace {

// Holds values that a careless copy would lose: a negative zero, the double just above 0.25, which
// a trip through float would round to 0.25, and a tiny beta1. The seed is empty because one point
// no longer matches the net generated from 11.
SurfaceState EditedState()
{
    SurfaceState state;
    state.net = GeneratedNet(11);
    state.net[2][3] = Point3(0.125, -0.0, std::nextafter(0.25, 1.0));
    state.kind = kBetaSpline;
    state.density = 77;
    state.tension = 0.3f;
    state.beta1 = 1e-13f;
    state.beta2 = 7.5f;
    state.seed = std::nullopt;
    return state;
}

TEST(GeneratedNet, IsTheNetCreateNetBuildsFromTheSeed)
{
    // The seeds include both ends of the 32-bit range, 0 and 4294967295.
    for (std::uint32_t seed : { 0u, 7u, 20240501u, 4294967295u }) {
        const auto engine = test_nets::SeededEngine(seed);
        const NetPoints net = GeneratedNet(seed);
        for (int i = 0; i < kNetRows; ++i)
            for (int j = 0; j < kNetCols; ++j)
                EXPECT_TRUE(test_nets::SameBits(net[i][j], engine->Net[i][j]))
                    << seed << " " << i << "," << j;
    }
}

TEST(SameBits, TellsApartWhatCompareEqualWouldNot)
{
    SurfaceState a = EditedState();
    SurfaceState b = a;
    EXPECT_TRUE(SameBits(a, b));
    // The two zeros compare equal with ==, so only a comparison of the bits can see this edit.
    b.net[2][3].y = 0.0; // +0 against -0
    EXPECT_FALSE(SameBits(a, b));
    b = a;
    b.seed = 5;
    EXPECT_FALSE(SameBits(a, b));
}

TEST(Changed, EachChangeSetsItsPartOnly)
{
    // The start has a seed, so a case that must drop it differs visibly from one that must keep
    // it.
    SurfaceState start;
    start.net = GeneratedNet(3);
    start.seed = 3;
    struct Case {
        const char* name;
        SurfaceChange change;
        SurfaceState expected;
    };
    // Copies start on every call, so each expected state differs from it by its own edit alone.
    const auto with = [&](auto edit) {
        SurfaceState s = start;
        edit(s);
        return s;
    };
    const Case cases[] = {
        { "moved point", SetNetPoint { 5, 0, Point3(1, 2, 3) }, with([](SurfaceState& s) {
             s.net[5][0] = Point3(1, 2, 3);
             s.seed = std::nullopt;
         }) },
        { "negative zeros", SetNetPoint { 1, 2, Point3(-0.0, 0.5, -0.0) },
            with([](SurfaceState& s) {
                // Negative zeros are stored as positive ones. The expected point must spell out
                // 0.0, since SameBits would reject -0.0 here.
                s.net[1][2] = Point3(0.0, 0.5, 0.0);
                s.seed = std::nullopt;
            }) },
        { "point outside the net", SetNetPoint { 6, 0, Point3(1, 2, 3) }, start },
        { "negative column", SetNetPoint { 0, -1, Point3(1, 2, 3) }, start },
        { "new net", ReplaceNet { GeneratedNet(9), 9, 50 }, with([](SurfaceState& s) {
             // Net, seed and density change together in this one step.
             s.net = GeneratedNet(9);
             s.seed = 9;
             s.density = 50;
         }) },
        { "kind", SetKind { kCoons }, with([](SurfaceState& s) { s.kind = kCoons; }) },
        { "tension", SetTension { 0.25f }, with([](SurfaceState& s) { s.tension = 0.25f; }) },
        { "beta1", SetBeta1 { 2.5f }, with([](SurfaceState& s) { s.beta1 = 2.5f; }) },
        { "beta2", SetBeta2 { 4.0f }, with([](SurfaceState& s) { s.beta2 = 4.0f; }) },
        { "density", SetDensity { 99 }, with([](SurfaceState& s) { s.density = 99; }) },
        { "density out of range", SetDensity { 100 }, start },
        { "density zero", SetDensity { 0 }, start },
    };
    // Density 99 is taken while 0 and 100 leave the state as it was, as do indexes outside the
    // net.
    for (const Case& c : cases)
        EXPECT_TRUE(SameBits(Changed(start, c.change), c.expected)) << c.name;
}

TEST(SurfaceCommands, RestoreShowsTheStateInTheEngineAndReportsOnce)
{
    // Given an engine with a seeded net and another state
    const auto engine = test_nets::SeededEngine(20240501);
    // Declared before commands, whose callback refers to it, so the counter outlives the callback.
    int reports = 0;
    SurfaceCommands commands(*engine, [&] { ++reports; });
    const SurfaceState state = EditedState();

    // When the state is restored
    commands.Restore(state);

    // Then the engine holds it bit for bit, with a grid of its density, and
    // the owner heard of it once, with an evaluation due
    EXPECT_TRUE(SameBits(commands.State(), state));
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(engine->Recalc);
    // Integer division gives 77 / 6 = 12, hence 14 points per span and (12 + 1) * 5 + 1 = 66
    // sample rows.
    EXPECT_EQ(engine->SpanPtsU, 77 / 6 + 2);
    EXPECT_EQ(engine->SampRows, (77 / 6 + 1) * 5 + 1);
    EXPECT_EQ(engine->SurfKind, kBetaSpline);
    EXPECT_EQ(engine->Beta1, 1e-13f);

    // and its samples are those of an engine built for the state afresh
    engine->EvaluateSurface();
    // Seed 1 is arbitrary, as the loop overwrites every net point; the density 77 matters, because
    // it gives both engines grids of the same size.
    const auto fresh = test_nets::SeededEngine(1, 77);
    for (int i = 0; i < kNetRows; ++i)
        for (int j = 0; j < kNetCols; ++j)
            fresh->Net[i][j] = state.net[i][j];
    fresh->SurfKind = kBetaSpline;
    fresh->TensionA = state.tension;
    fresh->Beta1 = state.beta1;
    fresh->Beta2 = state.beta2;
    fresh->EvaluateSurface();
    for (int i = 0; i < engine->SampRows; ++i)
        for (int j = 0; j < engine->SampCols; ++j)
            ASSERT_TRUE(test_nets::SameBits(engine->Samp[i][j], fresh->Samp[i][j]))
                << i << "," << j;
}

TEST(SurfaceCommands, KeepsTheGridWhenTheDensityStaysAndTheRequestedDensityAlone)
{
    // Given an engine whose requested density (a box) is ahead of its grid
    const auto engine = test_nets::SeededEngine(4, 36);
    SurfaceCommands commands(*engine);
    // Writes the request straight into the engine, past the commands, so State must still report
    // the 36 the grid was built with.
    engine->Density = 60;
    Point3** grid = engine->Samp;

    // When a change that is not the density is made
    commands.Apply(SetKind { kBezier });

    // Then the grid and the request stay
    EXPECT_EQ(engine->Samp, grid);
    EXPECT_EQ(engine->Density, 60);
    EXPECT_EQ(commands.State().density, 36);

    // and applying the request makes it the grid's density
    commands.Apply(SetDensity { engine->Density });
    EXPECT_EQ(commands.State().density, 60);
    EXPECT_EQ(engine->SpanPtsU, 60 / 6 + 2);
}

TEST(SurfaceCommands, BuildsANetWhereThereIsNone)
{
    SurfaceEngine engine;
    SurfaceCommands commands(engine);
    const SurfaceState state = EditedState();
    commands.Restore(state);
    // Fatal on failure, so the states are compared only once the grids exist.
    ASSERT_TRUE(engine.HasGrids());
    EXPECT_TRUE(SameBits(commands.State(), state));
}

TEST(SurfaceCommands, AMovedPointMakesAnEditedNetAndANewNetHasItsSeed)
{
    const auto engine = test_nets::SeededEngine(8);
    SurfaceCommands commands(*engine);
    // The seed is known although the net was made before the commands were attached.
    EXPECT_EQ(commands.State().seed, 8u);
    commands.Apply(SetNetPoint { 1, 1, Point3(0, 0, 1) });
    EXPECT_EQ(commands.State().seed, std::nullopt);
    commands.Apply(ReplaceNet { GeneratedNet(12), 12, 36 });
    EXPECT_EQ(commands.State().seed, 12u);
    EXPECT_EQ(engine->Seed, 12u);
}

} // namespace
} // namespace surfaces
