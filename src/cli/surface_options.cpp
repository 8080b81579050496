/*
 * Defines the options that the surface commands share, and the checks that need more than one of
 * them. Row order carries meaning: ConvertWords stores words in the order of the rows, not as
 * typed, so --net comes first and the other rows overwrite what its file gave. The checks look
 * rows up by number, so they need the words of a table that begins with these rows.
 */
#include "cli/surface_options.h"

#include "cli/net_file_codec.h"
#include "io/number_text.h"
#include "surfaces/surface_kinds.h"

#include <limits>

namespace surfaces {

namespace {

// A float parameter: the word read as a finite number, then the viewer's rule.
auto FloatRule(std::optional<float> (*rule)(double))
{
    // The rule is captured by value, so the reader can outlive this call. A word that is not a
    // finite number never reaches the rule, and a nullopt from either step leads to the same
    // message.
    return [rule](const std::string& text) -> std::optional<float> {
        const std::optional<double> number = ReadFiniteNumber(text);
        return number ? rule(*number) : std::nullopt;
    };
}

std::optional<int> ReadDensity(const std::string& text)
{
    const std::optional<long long> value = ReadInteger(text);
    // A number outside the density range is not an error, as DensityFromValue replaces it by the
    // fallback; only a word that is not an integer is refused.
    return value ? std::optional<int>(DensityFromValue(*value)) : std::nullopt;
}

std::string Text(long long value)
{
    return std::to_string(value);
}

// The rows of SurfaceOptionTable by name, in order.
enum SurfaceRow : std::size_t { kNetRow, kSurfaceRow, kSeedRow };

// --net FILE: the file's net, kind and parameters.
OptionRow<SurfaceOptions> NetRow()
{
    // Written out without MakeOptionRow, because one word fills several fields and the message has
    // to carry the codec's own reason.
    return { { "--net", "FILE",
                 "Net file to draw (written by the viewer or by 'surfaces net'); it gives the net, "
                 "the surface kind and the parameters, which the options after it change. Not "
                 "with --seed" },
        [](const std::string& word, SurfaceOptions& options) -> std::optional<std::string> {
            // Each returned text continues "--net: 'WORD' is not ", so it has to start with a
            // noun: a file with a bad beta1 gives "is not a net file: "beta1": must be a number
            // above 0".
            if (word.empty())
                return "a net file";
            // A codec must be installed before words are converted; otherwise read is null and the
            // word is refused here instead of being called through.
            if (!NetFiles().read)
                return "a net file this program can read (the viewer program reads them)";
            const auto read = NetFiles().read(word);
            if (const auto* error = std::get_if<std::string>(&read))
                return "a net file: " + *error;
            const SurfaceState& state = std::get<SurfaceState>(read);
            // Nothing is stored until the file has been read, so a failed --net leaves the options
            // as they were. The kind and parameters go into the ordinary fields, where later rows
            // can replace them: --tension 0.5 with --net, typed in either order, keeps the file's
            // net and ends with 0.5.
            options.net = NetFromFile { state.net, state.seed };
            options.kind = state.kind;
            options.density = state.density;
            options.tension = state.tension;
            options.beta1 = state.beta1;
            options.beta2 = state.beta2;
            return std::nullopt;
        } };
}

} // namespace

OptionTable<SurfaceOptions> SurfaceOptionTable()
{
    using O = SurfaceOptions;
    const std::string kinds(SurfaceKindNameList());
    const std::string maxSeed = Text(std::numeric_limits<std::uint32_t>::max());
    const std::string floatNumber = "a finite single-precision number";
    // The first three rows must match SurfaceRow: --net is 0, --surface 1, --seed 2. A row put
    // before or between them would make the checks below ask about the wrong option.
    return {
        NetRow(),
        MakeOptionRow<O>(
            { "--surface", "KIND", "Surface kind: " + kinds + " (required without --net)" },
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

std::optional<std::string> SurfaceOptionsProblem(
    const SurfaceOptions& options, const CommandWords& words, bool kindNeeded)
{
    // Each word may be valid alone, so no row can notice the clash. Without this test
    // SurfaceStateOf would use the file's net and ignore the seed without a word.
    if (words.Given(kNetRow) && words.Given(kSeedRow))
        return std::string("--net and --seed cannot be given together: the file has its net");
    // A typed --surface is enough even when the file names no kind, because its row is stored
    // after that of --net.
    if (!kindNeeded || words.Given(kSurfaceRow))
        return std::nullopt;
    if (!words.Given(kNetRow))
        return std::string("--surface is required");
    // The kind can come only from the file at this point, so the words must have been converted
    // into options before this call.
    if (options.kind == kNoSurface)
        return std::string("--surface is required: the net file has no surface kind");
    return std::nullopt;
}

bool SurfaceKindGiven(const CommandWords& words)
{
    // Judged by the words alone, so --net counts even if its file turns out to name no kind.
    return words.Given(kSurfaceRow) || words.Given(kNetRow);
}

} // namespace surfaces
