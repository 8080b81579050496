#include "app/cli/command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <iostream>
#include <optional>

#include "app/cli/export_command.h"
#include "app/cli/number_text.h"
#include "app/cli/surface_kind_names.h"

namespace {

constexpr int kUsageError = 2;

// The words given to the export options, as typed; converted after parsing so
// that every bad value gets a message naming its option and the word.
struct ExportWords {
    std::string surface, seed, density, beta1, beta2, tension, format, output;
    CLI::Option *seedOption, *densityOption, *beta1Option, *beta2Option, *tensionOption,
        *formatOption, *outputOption;
};

CLI::App* AddExportCommand(CLI::App& app, ExportWords& words)
{
    CLI::App* command = app.add_subcommand(
        "export", "Evaluate one surface over a random 6 x 6 control net and write the net "
                  "and the samples as CSV or OBJ.");
    command->add_option("--surface", words.surface,
                        "Surface kind: " + std::string(SurfaceKindNameList()))
        ->type_name("KIND")
        ->required();
    words.seedOption =
        command->add_option("--seed", words.seed,
                            "Generator seed, 0 to 4294967295 (default: the clock, "
                            "printed as 'seed: N' on standard error)")
            ->type_name("N");
    words.densityOption =
        command->add_option("--density", words.density,
                            "Grid density; outside 1..99 becomes 18 (default 36)")
            ->type_name("D");
    words.beta1Option =
        command->add_option("--beta1", words.beta1,
                            "Beta-spline bias; below 0 becomes 1, 0 becomes 1e-13 (default 1)")
            ->type_name("X");
    words.beta2Option = command
                            ->add_option("--beta2", words.beta2,
                                         "Beta-spline tension; below 0 becomes 0 (default 0)")
                            ->type_name("X");
    words.tensionOption =
        command->add_option("--tension", words.tension, "Cardinal tension a, 0 to 1 (default 0.5)")
            ->type_name("A");
    words.formatOption =
        command->add_option("--format", words.format, "Output format: csv (default) or obj")
            ->type_name("csv|obj");
    words.outputOption =
        command->add_option("--output", words.output,
                            "Write FILE (atomically: all or nothing) instead of standard output")
            ->type_name("FILE");
    return command;
}

// "--beta1: 'abc' is not a finite number"
std::string BadValue(const char* option, const std::string& word, const std::string& expected)
{
    return std::string(option) + ": '" + word + "' is not " + expected;
}

// Reads word as a finite number and applies rule to it; message when either fails.
std::optional<float> ReadFloatParameter(const char* option, const std::string& word,
                                        std::optional<float> (*rule)(double),
                                        const std::string& ruleExpects, std::string& message)
{
    const std::optional<double> number = ReadFiniteNumber(word);
    if (!number) {
        message = BadValue(option, word, "a finite number");
        return std::nullopt;
    }
    const std::optional<float> value = rule(*number);
    if (!value)
        message = BadValue(option, word, ruleExpects);
    return value;
}

// Converts the words into options; an empty message means success.
std::string ConvertExportWords(const ExportWords& words, ExportOptions& options)
{
    std::string message;
    if (const auto kind = SurfaceKindFromName(words.surface))
        options.kind = *kind;
    else
        return BadValue("--surface", words.surface,
                        "a surface kind (" + std::string(SurfaceKindNameList()) + ")");

    if (words.seedOption->count() > 0) {
        options.seed = ReadSeed(words.seed);
        if (!options.seed)
            return BadValue("--seed", words.seed, "a seed from 0 to 4294967295");
    }
    if (words.densityOption->count() > 0) {
        const std::optional<long long> density = ReadInteger(words.density);
        if (!density)
            return BadValue("--density", words.density, "an integer");
        options.density = DensityFromValue(*density);
    }
    const std::string floatRange = "a finite single-precision number";
    if (words.beta1Option->count() > 0) {
        const auto beta1 =
            ReadFloatParameter("--beta1", words.beta1, Beta1FromValue, floatRange, message);
        if (!beta1)
            return message;
        options.beta1 = *beta1;
    }
    if (words.beta2Option->count() > 0) {
        const auto beta2 =
            ReadFloatParameter("--beta2", words.beta2, Beta2FromValue, floatRange, message);
        if (!beta2)
            return message;
        options.beta2 = *beta2;
    }
    if (words.tensionOption->count() > 0) {
        const auto tension = ReadFloatParameter("--tension", words.tension, TensionFromValue,
                                                "a number from 0 to 1", message);
        if (!tension)
            return message;
        options.tension = *tension;
    }
    if (words.formatOption->count() > 0) {
        if (words.format == "csv")
            options.format = ExportFormat::kCsv;
        else if (words.format == "obj")
            options.format = ExportFormat::kObj;
        else
            return BadValue("--format", words.format, "csv or obj");
    }
    if (words.outputOption->count() > 0)
        options.output = words.output;
    return {};
}

} // namespace

std::variant<ExportOptions, int> ParseCommandLine(const std::vector<std::string>& args,
                                                  std::ostream& out, std::ostream& err)
{
    CLI::App app("Surfaces: a viewer for parametric surfaces over a random control net. "
                 "Without arguments it opens the viewer window.",
                 "surfaces");
    app.require_subcommand(1);
    ExportWords words;
    AddExportCommand(app, words);

    // app.help() describes the subcommand that was given, if any.
    const auto usageError = [&](const std::string& message) {
        err << "surfaces: " << message << '\n' << app.help();
        return kUsageError;
    };
    try {
        // CLI11 takes the words last to first.
        std::vector<std::string> reversed(args.rbegin(), args.rend());
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        out << app.help();
        return 0;
    } catch (const CLI::ParseError& error) {
        return usageError(error.what());
    }

    ExportOptions options;
    const std::string message = ConvertExportWords(words, options);
    if (!message.empty())
        return usageError(message);
    return options;
}

int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    const auto parsed = ParseCommandLine(args, out, err);
    if (const int* status = std::get_if<int>(&parsed))
        return *status;
    return RunExport(std::get<ExportOptions>(parsed), out, err);
}

int RunCommandLine(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    return RunCommandLine(args, std::cout, std::cerr);
}
