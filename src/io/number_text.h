#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace surfaces {

// Reading numbers from command-line words, independent of the locale: the
// decimal point is always '.', the whole word must be the number (no blanks,
// no trailing characters), and one leading '+' or '-' is allowed.

// A decimal floating-point number ("2", "-0.5", "1e-3"); nullopt for anything
// else, for "inf" and "nan", and for a value beyond the double range. A value
// too small for a double reads as zero of its sign.
std::optional<double> ReadFiniteNumber(std::string_view text);

// A decimal integer. A value beyond the range of long long saturates to its
// limit, so range rules still apply to it. nullopt for anything else.
std::optional<long long> ReadInteger(std::string_view text);

// A decimal integer in 0..4294967295 (a generator seed); nullopt otherwise.
std::optional<std::uint32_t> ReadSeed(std::string_view text);

// Writing numbers, independent of the locale too: value with the given
// significant digits in general notation (17 read back to the same double),
// or the shortest text that reads back to the same value.
std::string NumberWithDigits(double value, int digits);
std::string ShortestNumber(double value);
std::string ShortestNumber(float value);
std::string ShortestNumber(long long value);

} // namespace surfaces
