/*
 * Runs tables of texts through the readers for finite doubles, integers and 32-bit seeds. The
 * whole text has to be the number: a stray space, suffix or second sign gives nullopt. The readers
 * part ways on values out of range. A double that is too large is refused and one that is too
 * small becomes zero, an integer stops at the nearest limit, and a seed is refused.
 */
#include "io/number_text.h"

#include <bit>
#include <gtest/gtest.h>
#include <limits>

namespace surfaces {

TEST(ReadFiniteNumber, ReadsDecimalNumbersAndRejectsEverythingElse)
{
    const struct {
        const char* text;
        // An empty optional means that the text must be refused.
        std::optional<double> expected;
    } cases[] = {
        { "2", 2.0 },
        { "+2", 2.0 },
        { "-0.5", -0.5 },
        { ".5", 0.5 },
        { "1e-3", 1e-3 },
        { "1E3", 1000.0 },
        { "0.1", 0.1 },
        { "1e-999", 0.0 }, // too small: zero
        { "-1e-999", -0.0 },
        { "4.9e-324", 4.9e-324 },
        { "1e999", std::nullopt }, // too large: not finite
        { "-1e999", std::nullopt },
        { "inf", std::nullopt },
        { "-inf", std::nullopt },
        { "infinity", std::nullopt },
        { "nan", std::nullopt },
        { "", std::nullopt },
        { "-", std::nullopt },
        { "+", std::nullopt },
        { "abc", std::nullopt },
        { " 1", std::nullopt },
        { "1 ", std::nullopt },
        { "1,5", std::nullopt }, // the decimal point is always '.'
        { "1.5x", std::nullopt },
        { "0x10", std::nullopt },
        { "++1", std::nullopt },
        { "+-1", std::nullopt },
        { "--1", std::nullopt },
    };
    for (const auto& c : cases) {
        const std::optional<double> actual = ReadFiniteNumber(c.text);
        // Stops before the values are compared, since both optionals are dereferenced below.
        ASSERT_EQ(actual.has_value(), c.expected.has_value()) << "text '" << c.text << "'";
        if (actual) {
            // Compares bits because == takes 0.0 and -0.0 for equal: "-1e-999" has to keep its
            // sign when it shrinks to zero.
            EXPECT_EQ(
                std::bit_cast<std::uint64_t>(*actual), std::bit_cast<std::uint64_t>(*c.expected))
                << "text '" << c.text << "' gave " << *actual;
        }
    }
}

TEST(ReadInteger, ReadsDecimalIntegersAndSaturatesHugeOnes)
{
    // The 20-digit texts in the table lie beyond a 64-bit limit, 9223372036854775807 at the top,
    // and must come back as the limit itself.
    constexpr long long kMax = std::numeric_limits<long long>::max();
    constexpr long long kMin = std::numeric_limits<long long>::min();
    const struct {
        const char* text;
        std::optional<long long> expected;
    } cases[] = {
        { "5", 5 },
        { "+5", 5 },
        { "-3", -3 },
        { "007", 7 },
        { "99999999999999999999", kMax },
        { "-99999999999999999999", kMin },
        { "5.5", std::nullopt },
        { "5.0", std::nullopt },
        { "1e2", std::nullopt },
        { "", std::nullopt },
        { "-", std::nullopt },
        { "x", std::nullopt },
        { " 5", std::nullopt },
    };
    // Comparing the optionals directly covers both a wrong value and a wrong refusal.
    for (const auto& c : cases)
        EXPECT_EQ(ReadInteger(c.text), c.expected) << "text '" << c.text << "'";
}

TEST(ReadSeed, AcceptsTheFullUnsigned32BitRangeOnly)
{
    // 4294967295 is 2^32 - 1, the last seed accepted, and the next number must not wrap to 0. The
    // 20-digit text exceeds 64 bits too, so saturating must not turn it into a seed.
    const struct {
        const char* text;
        std::optional<std::uint32_t> expected;
    } cases[] = {
        { "0", 0u },
        { "42", 42u },
        { "4294967295", 4294967295u },
        { "4294967296", std::nullopt },
        { "-1", std::nullopt },
        { "1.0", std::nullopt },
        { "99999999999999999999", std::nullopt },
        { "", std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadSeed(c.text), c.expected) << "text '" << c.text << "'";
}

} // namespace surfaces
