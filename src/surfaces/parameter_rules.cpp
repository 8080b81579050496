#include "surfaces/parameter_rules.h"

#include <cmath>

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
    if (value >= 1 && value <= 99)
        return static_cast<int>(value);
    return kFallbackDensity;
}

std::optional<float> Beta1FromValue(double value)
{
    const std::optional<float> f = FiniteFloat(value);
    if (!f)
        return std::nullopt;
    if (*f < 0)
        return 1.0f;
    if (*f > 0)
        return *f;
    return 1e-13f;
}

std::optional<float> Beta2FromValue(double value)
{
    const std::optional<float> f = FiniteFloat(value);
    if (!f)
        return std::nullopt;
    if (*f < 0)
        return 0.0f;
    return *f;
}

std::optional<float> TensionFromValue(double value)
{
    if (!(value >= 0 && value <= 1))
        return std::nullopt;
    return static_cast<float>(value);
}
