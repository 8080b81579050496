#include "surfaces/parameter_rules.h"

#include <bit>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace surfaces {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A float rule's outcome, compared bit for bit (so -0.0f is not 0.0f).
struct FloatCase {
    double value;
    std::optional<float> expected;
};

void ExpectRule(std::optional<float> (*rule)(double), const FloatCase& c)
{
    const std::optional<float> actual = rule(c.value);
    ASSERT_EQ(actual.has_value(), c.expected.has_value()) << "value " << c.value;
    if (actual) {
        EXPECT_EQ(std::bit_cast<std::uint32_t>(*actual), std::bit_cast<std::uint32_t>(*c.expected))
            << "value " << c.value << " gave " << *actual;
    }
}

} // namespace

TEST(DensityFromValue, KeepsOneToNinetyNineAndReplacesTheRestWithEighteen)
{
    const struct {
        long long value;
        int expected;
    } cases[] = {
        { 1, 1 },
        { 5, 5 },
        { 50, 50 },
        { 99, 99 },
        { 0, 18 },
        { 100, 18 },
        { -5, 18 },
        { std::numeric_limits<long long>::max(), 18 },
        { std::numeric_limits<long long>::min(), 18 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(DensityFromValue(c.value), c.expected) << "value " << c.value;
}

TEST(Beta1FromValue, NarrowsToFloatThenReplacesNegativeAndZero)
{
    const FloatCase cases[] = {
        { 2.5, 2.5f },
        { 0.1, 0.1f }, // stored as the nearest float
        { -2, 1.0f }, // negative resets to 1
        { -1e-30, 1.0f },
        { 0, 1e-13f }, // never exactly zero
        { 1e-50, 1e-13f }, // narrows to zero first
        { -1e-50, 1e-13f }, // narrows to -0, which is not below zero
        { 3e38, 3e38f }, // no upper limit
        { 1e39, std::nullopt }, // beyond the float range
        { -1e39, std::nullopt },
        { kInf, std::nullopt },
        { -kInf, std::nullopt },
        { kNaN, std::nullopt },
    };
    for (const FloatCase& c : cases)
        ExpectRule(Beta1FromValue, c);
}

TEST(Beta1FromValue, ZeroBecomesTheFloatNearestToOneTenTrillionth)
{
    EXPECT_EQ(*Beta1FromValue(0), 9.9999998e-14f);
    EXPECT_GT(*Beta1FromValue(0), 0.0f);
}

TEST(Beta2FromValue, NarrowsToFloatThenReplacesNegativesWithZero)
{
    const FloatCase cases[] = {
        { 0, 0.0f }, // zero stays zero, unlike beta1
        { -0.0, -0.0f }, // a negative zero is not below zero and is kept
        { -1e-50, -0.0f },
        { -0.5, 0.0f },
        { -kInf, std::nullopt },
        { 7.3, 7.3f },
        { 1e39, std::nullopt },
        { kNaN, std::nullopt },
    };
    for (const FloatCase& c : cases)
        ExpectRule(Beta2FromValue, c);
}

TEST(TensionFromValue, AcceptsZeroToOneStoredAsFloat)
{
    const FloatCase cases[] = {
        { 0, 0.0f },
        { 1, 1.0f },
        { 0.5, 0.5f },
        { 0.51, 0.51f },
        { std::nextafter(1.0, 2.0), std::nullopt }, // would narrow to 1, but is above 1
        { -1e-300, std::nullopt },
        { 1.5, std::nullopt },
        { kNaN, std::nullopt },
        { kInf, std::nullopt },
    };
    for (const FloatCase& c : cases)
        ExpectRule(TensionFromValue, c);
}

} // namespace surfaces
