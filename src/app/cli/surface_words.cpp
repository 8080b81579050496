/*
 * Holds the options that describe a surface, so that the commands building one share the same
 * names, help and checks. AddSurfaceWords registers them before the parse, and ConvertSurfaceWords
 * afterwards puts the given ones through the parameter rules into the options, leaving defaults
 * where nothing was typed.
 */
#include "app/cli/surface_words.h"

#include "app/cli/number_text.h"
#include "app/cli/surface_kind_names.h"

namespace {

// A float parameter: the word read as a finite number, then the viewer's rule.
auto FloatRule(std::optional<float> (*rule)(double))
{
    return [rule](const std::string& text) -> std::optional<float> {
        const std::optional<double> number = ReadFiniteNumber(text);
        // The rule runs only on a number that was read; either step can refuse the word.
        return number ? rule(*number) : std::nullopt;
    };
}

std::optional<int> ReadDensity(const std::string& text)
{
    const std::optional<long long> value = ReadInteger(text);
    // Integers out of range are replaced by DensityFromValue rather than refused, so "an integer"
    // is all the error text asks for.
    return value ? std::optional<int>(DensityFromValue(*value)) : std::nullopt;
}

} // namespace

void AddSurfaceWords(CLI::App& command, SurfaceWords& words)
{
    AddRequiredWord(
        command, words.surface, "KIND", "Surface kind: " + std::string(SurfaceKindNameList()));
    AddWord(command, words.seed, "N",
        "Generator seed, 0 to 4294967295 (default: the clock, printed as 'seed: N' on "
        "standard error)");
    AddWord(command, words.density, "D", "Grid density; outside 1..99 becomes 18 (default 36)");
    AddWord(command, words.beta1, "X",
        "Beta-spline bias; below 0 becomes 1, 0 becomes 1e-13 (default 1)");
    AddWord(command, words.beta2, "X", "Beta-spline tension; below 0 becomes 0 (default 0)");
    AddWord(command, words.tension, "A", "Cardinal tension a, 0 to 1 (default 0.5)");
}

std::optional<std::string> ConvertSurfaceWords(const SurfaceWords& words, SurfaceOptions& options)
{
    const std::string floatNumber = "a finite single-precision number";
    std::string message;
    // Conversion follows this order, not the typed one, and ends at the first bad word: a bad
    // --density hides a bad --tension. Fields before it may already be set when a message is
    // returned.
    const bool converted
        = ConvertGiven(words.surface, SurfaceKindFromName,
              "a surface kind (" + std::string(SurfaceKindNameList()) + ")", options.kind, message)
        && ConvertGiven(words.seed, ReadSeed, "a seed from 0 to 4294967295", options.seed, message)
        && ConvertGiven(words.density, ReadDensity, "an integer", options.density, message)
        && ConvertGiven(words.beta1, FloatRule(Beta1FromValue), floatNumber, options.beta1, message)
        && ConvertGiven(words.beta2, FloatRule(Beta2FromValue), floatNumber, options.beta2, message)
        && ConvertGiven(words.tension, FloatRule(TensionFromValue), "a number from 0 to 1",
            options.tension, message);
    if (converted)
        return std::nullopt;
    return message;
}
