#pragma once

#include <optional>

class QString;

namespace surfaces {

// Text to number and back in the system locale's notation (its digits,
// decimal separator, group separators where it puts them, signs, exponent;
// surrounding blanks ignored). The text is rewritten in the command line's
// notation and read by its ReadInteger and ReadFiniteNumber, so the boxes and
// the command line take the same numbers with the same values: a huge integer
// saturates, a value below the double range reads as zero of its sign, and a
// text that does not convert gives no value, as does infinity or NaN.
std::optional<long long> TextToInteger(const QString& text);
std::optional<double> TextToFiniteDouble(const QString& text);
// The general format with 15 significant digits: 0.5, 0.509999990463257.
QString FloatToText(double value);
// The fewest digits that read back to the same float: 0.1 for 0.1f, 1e-13 for
// 1e-13f; a zero of either sign shows as 0.
QString FloatToShortestText(float value);

} // namespace surfaces
