#include "surfaces/parameter_rules.h"

#include <cmath>

namespace surfaces {

namespace {

// The viewer stores what the user typed as a float; a value beyond the float
// range is as unusable as an infinity.
std::optional<float> FiniteFloat(double value)
{
    const float f = static_cast<float>(value);
    if (!std::isfinite(f))
        return std::nullopt;
    return f;
}

} // namespace

int DensityFromValue(long long value)
{
    if (value >= kMinDensity && value <= kMaxDensity)
        return static_cast<int>(value);
    return kFallbackDensity;
}

std::optional<float> Beta1FromValue(double value)
{
    const std::optional<float> f = FiniteFloat(value);
    if (!f)
        return std::nullopt;
    if (*f < 0)
        return kBeta1ForNegative;
    if (*f > 0)
        return *f;
    return kBeta1ForZero;
}

std::optional<float> Beta2FromValue(double value)
{
    const std::optional<float> f = FiniteFloat(value);
    if (!f)
        return std::nullopt;
    if (*f < 0)
        return kBeta2ForNegative;
    return *f;
}

std::optional<float> TensionFromValue(double value)
{
    if (!(value >= 0 && value <= 1))
        return std::nullopt;
    return static_cast<float>(value);
}

} // namespace surfaces
