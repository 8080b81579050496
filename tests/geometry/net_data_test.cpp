/*
 * Checks the 15-bit generator against a recurrence written out by hand, then the 6 by 6 net and
 * the sample grid that CreateNet sets up. Except for the clock test, the NetData tests go through
 * BuildNet, which sets density and seed before CreateNet because both take effect there. Heights
 * come from the generator's draws, so nets of equal seed can be compared point by point, and with
 * the net size fixed the sample grid's size follows from the density.
 */
#include "geometry/lcg15.h"
#include "geometry/net_data.h"

#include <array>
#include <cstdint>
#include <ctime>
#include <gtest/gtest.h>

namespace surfaces {

namespace {

constexpr int kNetSize = 6;

// An ASSERT in a helper leaves only the helper, so after a nonzero CreateNet the calling test
// still runs on, with the failure recorded.
void BuildNet(NetData& data, std::uint32_t seed, int density = 36)
{
    data.Density = density;
    data.SeedRandom(seed);
    ASSERT_EQ(data.CreateNet(kNetSize, kNetSize), 0);
}

// Compares by value, so 0.0 equals -0.0 and a NaN makes the nets differ. Both nets must exist and
// be at least 6 by 6, as nothing is checked here.
bool SameNet(const NetData& a, const NetData& b)
{
    for (int i = 0; i < kNetSize; ++i)
        for (int j = 0; j < kNetSize; ++j)
            if (a.Net[i][j].x != b.Net[i][j].x || a.Net[i][j].y != b.Net[i][j].y
                || a.Net[i][j].z != b.Net[i][j].z)
                return false;
    return true;
}

} // namespace

TEST(Lcg15, FollowsTheRecurrenceAndDiscardsOneDrawWhenSeeded)
{
    // Given the state sequence 1, 22695478, ... from seed 1
    std::uint32_t state = 1;
    auto next = [&state] {
        // Unsigned arithmetic wraps modulo 2^32, as the recurrence needs. State 1 becomes
        // 22695478, whose bits 16 to 30 give the draw 346.
        state = state * 22695477u + 1u;
        return static_cast<int>((state >> 16) & 0x7fffu);
    };
    // Seed already drops one draw, so the reference drops its 346 too; otherwise the sequences
    // would be off by one.
    next();
    Lcg15 random;
    random.Seed(1);
    for (int k = 0; k < 100; ++k) {
        const int draw = random.Draw();
        EXPECT_EQ(draw, next()) << "draw " << k;
        EXPECT_GE(draw, 0);
        EXPECT_LE(draw, Lcg15::kMaxDraw);
    }
}

TEST(NetData, NetLiesOnTheRegularGridWithBoundedRandomHeights)
{
    // Six points from -1 to 1 are 2/5 = 0.4 apart; the row index sets x, the column index y.
    const std::array<double, kNetSize> grid = { -1, -0.6, -0.2, 0.2, 0.6, 1 };
    for (std::uint32_t seed : { 0u, 1u, 4256u, 123456789u, 4294967295u }) {
        NetData data;
        BuildNet(data, seed);
        ASSERT_EQ(data.NetRows, kNetSize);
        ASSERT_EQ(data.NetCols, kNetSize);
        for (int i = 0; i < kNetSize; ++i) {
            for (int j = 0; j < kNetSize; ++j) {
                const Point3& p = data.Net[i][j];
                EXPECT_DOUBLE_EQ(p.x, grid[i]);
                EXPECT_DOUBLE_EQ(p.y, grid[j]);
                EXPECT_GE(p.z, -0.25);
                EXPECT_LE(p.z, 0.25);
            }
        }
    }
}

TEST(NetData, HeightsAreTheDrawsRowByRow)
{
    // Given a generator seeded like the net's
    constexpr std::uint32_t kSeed = 2024;
    // Draw advances the generator, so the loops below must run through the columns within each
    // row. The comparison is exact, so the expected height has to round just as CreateNet's does.
    Lcg15 random;
    random.Seed(kSeed);
    // When the net is built
    NetData data;
    BuildNet(data, kSeed);
    // Then point (i, j) takes draw 6i + j
    for (int i = 0; i < kNetSize; ++i)
        for (int j = 0; j < kNetSize; ++j)
            EXPECT_EQ(data.Net[i][j].z, random.Draw() * (1.0 / 65534) - 0.25) << i << "," << j;
}

TEST(NetData, ExtremeDrawsGiveTheHeightBounds)
{
    // Seeds whose first draw after seeding is 0 and 32767.
    struct Case {
        std::uint32_t seed;
        int draw;
        double z;
    };
    // Draw 0 gives 0 - 0.25 = -0.25, and 32767 gives 32767/65534 - 0.25 = 0.25.
    for (const Case& c : { Case { 4256, 0, -0.25 }, Case { 33429, 32767, 0.25 } }) {
        Lcg15 random;
        random.Seed(c.seed);
        ASSERT_EQ(random.Draw(), c.draw);
        NetData data;
        BuildNet(data, c.seed);
        EXPECT_EQ(data.Net[0][0].z, c.z) << "seed " << c.seed;
    }
}

TEST(NetData, SameSeedSameNetOtherSeedOtherNet)
{
    NetData a, b, c;
    BuildNet(a, 77);
    BuildNet(b, 77);
    BuildNet(c, 78);
    EXPECT_TRUE(SameNet(a, b));
    EXPECT_FALSE(SameNet(a, c));
}

TEST(NetData, TwoGeneratesInOneClockSecondGiveTheSameNet)
{
    // Generate: release the net, seed from the clock, rebuild. Retry when the
    // clock's second changes between the two, which can happen at most once
    // in a short run.
    for (int attempt = 0; attempt < 3; ++attempt) {
        NetData first, second;
        first.Density = second.Density = 36;
        const std::time_t before = std::time(nullptr);
        first.DelNet();
        first.SeedRandom();
        first.CreateNet(kNetSize, kNetSize);
        second.DelNet();
        second.SeedRandom();
        second.CreateNet(kNetSize, kNetSize);
        // Equal readings before and after place both SeedRandom calls in one second; otherwise the
        // seeds may differ and the attempt proves nothing.
        if (std::time(nullptr) != before)
            continue;
        EXPECT_EQ(first.Seed, static_cast<std::uint32_t>(before));
        EXPECT_EQ(second.Seed, first.Seed);
        EXPECT_TRUE(SameNet(first, second));
        return;
    }
    FAIL() << "the clock changed its second during every attempt";
}

TEST(NetData, DensityGivesSpanAndGridSizes)
{
    struct Case {
        int density, spanPts, sampSize;
    };
    // The sizes fit density / 6 + 2 points per span, in integer division, with 5 spans sharing
    // their end points: 99 gives 16 + 2 = 18, then 17 * 5 + 1 = 86. Densities 5 and 6, like 11 and
    // 12, lie on either side of a step.
    const Case cases[] = { { 1, 2, 6 }, { 5, 2, 6 }, { 6, 3, 11 }, { 11, 3, 11 }, { 12, 4, 16 },
        { 18, 5, 21 }, { 36, 8, 36 }, { 99, 18, 86 } };
    for (const Case& c : cases) {
        NetData data;
        BuildNet(data, 1, c.density);
        EXPECT_EQ(data.SpanPtsU, c.spanPts) << "density " << c.density;
        EXPECT_EQ(data.SpanPtsV, c.spanPts) << "density " << c.density;
        EXPECT_EQ(data.SampRows, c.sampSize) << "density " << c.density;
        EXPECT_EQ(data.SampCols, c.sampSize) << "density " << c.density;
        // The last net row and column land on the last sample row and column.
        EXPECT_EQ((data.SpanPtsU - 1) * (kNetSize - 1), data.SampRows - 1);
    }
}

TEST(NetData, RebuildStartsTheSampleGridAtZeroWithTheNewDensity)
{
    // Given a grid holding values of an earlier evaluation
    NetData data;
    BuildNet(data, 5, 36);
    for (int i = 0; i < data.SampRows; ++i)
        for (int j = 0; j < data.SampCols; ++j)
            data.Samp[i][j] = Point3(1, 2, 3);
    // When the density changes, nothing happens until the net is rebuilt
    data.Density = 99;
    // These 36 rows come from the first build: 8 points per span give 7 * 5 + 1.
    EXPECT_EQ(data.SampRows, 36);
    ASSERT_EQ(data.CreateNet(kNetSize, kNetSize), 0);
    // Then the new grid has the new size and only zero points
    ASSERT_EQ(data.SampRows, 86);
    ASSERT_EQ(data.SampCols, 86);
    for (int i = 0; i < data.SampRows; ++i)
        for (int j = 0; j < data.SampCols; ++j)
            ASSERT_TRUE(data.Samp[i][j].x == 0 && data.Samp[i][j].y == 0 && data.Samp[i][j].z == 0)
                << i << "," << j;
}

TEST(NetData, ReleaseLeavesNullGridsAndKeepsTheCounts)
{
    NetData data;
    BuildNet(data, 9);
    EXPECT_TRUE(data.HasGrids());
    data.DelNet();
    data.DelSamp();
    data.DelNet(); // releasing twice is harmless
    EXPECT_EQ(data.Net, nullptr);
    EXPECT_EQ(data.Samp, nullptr);
    EXPECT_FALSE(data.HasGrids());
    // The counts outlive the arrays, so a nonzero NetRows does not mean that Net can be indexed;
    // HasGrids tells that.
    EXPECT_EQ(data.NetRows, kNetSize);
    EXPECT_EQ(data.SampRows, 36);
}

TEST(NetData, FantomVClampsIntoTheNet)
{
    NetData data;
    BuildNet(data, 31);
    struct Case {
        int i, j, netI, netJ;
    };
    // Each index is clamped to 0..5 by itself: (-2, 7) gives (0, 5), while (5, -1) keeps its row.
    const Case cases[] = { { -1, 2, 0, 2 }, { 6, 6, 5, 5 }, { -2, 7, 0, 5 }, { 3, 4, 3, 4 },
        { 0, 0, 0, 0 }, { 5, -1, 5, 0 }, { -1000, 1000, 0, 5 } };
    for (const Case& c : cases) {
        const Point3 p = data.FantomV(c.i, c.j);
        const Point3& expected = data.Net[c.netI][c.netJ];
        EXPECT_TRUE(p.x == expected.x && p.y == expected.y && p.z == expected.z)
            << "FantomV(" << c.i << ", " << c.j << ")";
    }
}

} // namespace surfaces
