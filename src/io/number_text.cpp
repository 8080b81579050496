/*
 * Converts between text and numbers with from_chars and to_chars, whose results do not depend on
 * the locale. The readers drop a leading plus, then require the parse to end exactly where the
 * text ends. A floating-point value out of range is parsed again by strtod_l, while a seed is read
 * as a long long and then range-checked.
 */
#include "io/number_text.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <locale.h>
#include <stdlib.h>
#include <string>

namespace surfaces {

namespace {

// from_chars takes a '-' but no '+'; drop one '+' that is not followed by
// another sign.
std::string_view WithoutPlus(std::string_view text)
{
    // "+5" becomes "5", but "+-5" stays whole and from_chars then stops at its '+'.
    if (text.size() > 1 && text[0] == '+' && text[1] != '-' && text[1] != '+')
        text.remove_prefix(1);
    return text;
}

// from_chars reports both overflow and underflow as out of range; strtod in
// the C locale tells them apart (HUGE_VAL versus a zero or subnormal).
double ReadOutOfRange(std::string_view text)
{
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
    // strtod_l needs a terminating null, which a string_view does not promise.
    const std::string copy(text);
    return strtod_l(copy.c_str(), nullptr, cLocale);
}

} // namespace

std::optional<double> ReadFiniteNumber(std::string_view text)
{
    text = WithoutPlus(text);
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Empty text leaves ptr equal to end, so the error code has to reject it.
    if (ptr != end || (ec != std::errc() && ec != std::errc::result_out_of_range))
        return std::nullopt;
    if (ec == std::errc::result_out_of_range)
        value = ReadOutOfRange(text);
    // "1e999" has become HUGE_VAL and fails here, as do "inf" and "nan", which from_chars accepts;
    // "1e-999" has become 0 and passes.
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<long long> ReadInteger(std::string_view text)
{
    text = WithoutPlus(text);
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ptr != end)
        return std::nullopt;
    // from_chars leaves value untouched on overflow, so the sign comes from the text.
    if (ec == std::errc::result_out_of_range)
        return text[0] == '-' ? std::numeric_limits<long long>::min()
                              : std::numeric_limits<long long>::max();
    if (ec != std::errc())
        return std::nullopt;
    return value;
}

std::optional<std::uint32_t> ReadSeed(std::string_view text)
{
    const std::optional<long long> value = ReadInteger(text);
    // A saturated value still lies outside the seed range, so huge input is refused.
    if (!value || *value < 0 || *value > std::numeric_limits<std::uint32_t>::max())
        return std::nullopt;
    return static_cast<std::uint32_t>(*value);
}

namespace {

template <typename Number> std::string Shortest(Number value)
{
    char buffer[40];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

} // namespace

std::string NumberWithDigits(double value, int digits)
{
    char buffer[40];
    const auto result
        = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, digits);
    return std::string(buffer, result.ptr);
}

std::string ShortestNumber(double value)
{
    return Shortest(value);
}

std::string ShortestNumber(float value)
{
    return Shortest(value);
}

std::string ShortestNumber(long long value)
{
    return Shortest(value);
}

} // namespace surfaces
