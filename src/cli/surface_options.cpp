#include "cli/surface_options.h"

#include "io/number_text.h"
#include "surfaces/surface_kinds.h"

#include <limits>

namespace surfaces {

namespace {

// A float parameter: the word read as a finite number, then the viewer's rule.
auto FloatRule(std::optional<float> (*rule)(double))
{
    return [rule](const std::string& text) -> std::optional<float> {
        const std::optional<double> number = ReadFiniteNumber(text);
        return number ? rule(*number) : std::nullopt;
    };
}

std::optional<int> ReadDensity(const std::string& text)
{
    const std::optional<long long> value = ReadInteger(text);
    return value ? std::optional<int>(DensityFromValue(*value)) : std::nullopt;
}

std::string Text(long long value)
{
    return std::to_string(value);
}

} // namespace

OptionTable<SurfaceOptions> SurfaceOptionTable()
{
    using O = SurfaceOptions;
    const std::string kinds(SurfaceKindNameList());
    const std::string maxSeed = Text(std::numeric_limits<std::uint32_t>::max());
    const std::string floatNumber = "a finite single-precision number";
    return {
        MakeOptionRow<O>(
            { "--surface", "KIND", "Surface kind: " + kinds, true },
            "a surface kind (" + kinds + ")", SurfaceKindFromName,
            [](O & o) -> auto& { return o.kind; }),
        MakeOptionRow<O>(
            { "--seed", "N",
                "Generator seed, 0 to " + maxSeed
                    + " (default: the clock, printed as 'seed: N' on standard "
                      "error)" },
            "a seed from 0 to " + maxSeed, ReadSeed, [](O & o) -> auto& { return o.seed; }),
        MakeOptionRow<O>(
            { "--density", "D",
                "Grid density; outside " + Text(kMinDensity) + ".." + Text(kMaxDensity)
                    + " becomes " + Text(kFallbackDensity) + " (default " + Text(kDefaultDensity)
                    + ")" },
            "an integer", ReadDensity, [](O & o) -> auto& { return o.density; }),
        MakeOptionRow<O>(
            { "--beta1", "X",
                "Beta-spline bias; below 0 becomes " + NumberText(kBeta1ForNegative)
                    + ", 0 becomes " + NumberText(kBeta1ForZero) + " (default "
                    + NumberText(kDefaultBeta1) + ")" },
            floatNumber, FloatRule(Beta1FromValue), [](O & o) -> auto& { return o.beta1; }),
        MakeOptionRow<O>(
            { "--beta2", "X",
                "Beta-spline tension; below 0 becomes " + NumberText(kBeta2ForNegative)
                    + " (default " + NumberText(kDefaultBeta2) + ")" },
            floatNumber, FloatRule(Beta2FromValue), [](O & o) -> auto& { return o.beta2; }),
        MakeOptionRow<O>(
            { "--tension", "A",
                "Cardinal tension a, 0 to 1 (default " + NumberText(kDefaultTension) + ")" },
            "a number from 0 to 1", FloatRule(TensionFromValue),
            [](O & o) -> auto& { return o.tension; }),
    };
}

} // namespace surfaces
