/*
 * Turns the arguments of a run into checked export options or an exit status, and passes the
 * options on to RunExport. Each option is first held as raw text: CLI11 fills the texts during the
 * parse, and only afterwards are they converted to typed values, stopping at the first bad one.
 * The options must therefore be registered before the parse, and the words must stay in place
 * until it is over. Help ends the run with 0; bad usage prints a message and the usage text and
 * ends it with 2.
 */
#include "app/cli/command_line.h"

#include "app/cli/export_command.h"
#include "app/cli/number_text.h"
#include "app/cli/surface_kind_names.h"

#include <CLI/CLI.hpp>
#include <iostream>
#include <optional>

namespace {

// Differs from the 1 that RunExport returns when the export itself fails, so a script can tell the
// two apart.
constexpr int kUsageError = 2;

// One option's word as typed. Words are converted after parsing, so that every
// bad value gets a message naming its option and the word.
struct Word {
    explicit Word(const char* name)
        : option(name)
    {
    }

    const char* option;
    std::string text;
    // Null until AddWord registers the option. CLI11 owns the object, so the pointer is good only
    // while the App lives.
    CLI::Option* added = nullptr;

    // Must not be called before AddWord has set the pointer.
    bool Given() const { return added->count() > 0; }
};

struct ExportWords {
    Word surface { "--surface" }, seed { "--seed" }, density { "--density" }, beta1 { "--beta1" },
        beta2 { "--beta2" }, tension { "--tension" }, format { "--format" }, output { "--output" };
};

void AddWord(CLI::App& command, Word& word, const char* typeName, const std::string& description)
{
    // CLI11 keeps a reference to word.text and writes the typed value there during the parse, so
    // the Word must not be moved or destroyed before then.
    word.added = command.add_option(word.option, word.text, description)->type_name(typeName);
}

CLI::App* AddExportCommand(CLI::App& app, ExportWords& words)
{
    CLI::App* command = app.add_subcommand("export",
        "Evaluate one surface over a random 6 x 6 control net and write the net "
        "and the samples as CSV or OBJ.");
    AddWord(*command, words.surface, "KIND", "Surface kind: " + std::string(SurfaceKindNameList()));
    // Leaving out --surface makes the parse itself fail, so it is reported without reaching the
    // conversions.
    words.surface.added->required();
    AddWord(*command, words.seed, "N",
        "Generator seed, 0 to 4294967295 (default: the clock, printed as 'seed: N' on "
        "standard error)");
    AddWord(*command, words.density, "D", "Grid density; outside 1..99 becomes 18 (default 36)");
    AddWord(*command, words.beta1, "X",
        "Beta-spline bias; below 0 becomes 1, 0 becomes 1e-13 (default 1)");
    AddWord(*command, words.beta2, "X", "Beta-spline tension; below 0 becomes 0 (default 0)");
    AddWord(*command, words.tension, "A", "Cardinal tension a, 0 to 1 (default 0.5)");
    AddWord(*command, words.format, "csv|obj", "Output format: csv (default) or obj");
    AddWord(*command, words.output, "FILE",
        "Write FILE (atomically: all or nothing) instead of standard output");
    return command;
}

// When the word was given, stores convert(word) in target; a failed
// conversion leaves the message "--beta1: 'abc' is not <expected>".
template <typename Target, typename Convert>
bool ConvertGiven(const Word& word, Convert convert, const std::string& expected, Target& target,
    std::string& message)
{
    // An option left out is no error: target keeps the default it came with.
    if (!word.Given())
        return true;
    const auto value = convert(word.text);
    if (!value) {
        message = std::string(word.option) + ": '" + word.text + "' is not " + expected;
        return false;
    }
    // Reached only after a successful conversion, so a bad word never overwrites the default.
    target = *value;
    return true;
}

// A float parameter: the word read as a finite number, then the viewer's rule.
auto FloatRule(std::optional<float> (*rule)(double))
{
    return [rule](const std::string& text) -> std::optional<float> {
        const std::optional<double> number = ReadFiniteNumber(text);
        // Text that is no finite number and a number the rule refuses end in the same nullopt, so
        // the expected text given with a rule has to cover both cases.
        return number ? rule(*number) : std::nullopt;
    };
}

std::optional<int> ReadDensity(const std::string& text)
{
    const std::optional<long long> value = ReadInteger(text);
    // Only text that ReadInteger refuses is an error. An integer out of range is replaced, not
    // rejected: by the help text, 120 becomes 18.
    return value ? std::optional<int>(DensityFromValue(*value)) : std::nullopt;
}

std::optional<ExportFormat> ReadFormat(const std::string& text)
{
    // The match is exact, so "CSV" is refused.
    if (text == "csv")
        return ExportFormat::kCsv;
    if (text == "obj")
        return ExportFormat::kObj;
    return std::nullopt;
}

// Converts the words into options; the message of the first bad word, if any.
std::optional<std::string> ConvertExportWords(const ExportWords& words, ExportOptions& options)
{
    const std::string floatNumber = "a finite single-precision number";
    const auto fileName = [](const std::string& text) {
        return text.empty() ? std::nullopt : std::optional<std::string>(text);
    };
    std::string message;
    // The chain stops at the first failure, so message holds one error, and the order here decides
    // which: with both --seed and --beta2 bad, --seed is named whatever the typed order. Values
    // converted before the failure stay in options, so a caller that gets a message should drop
    // them.
    const bool converted
        = ConvertGiven(words.surface, SurfaceKindFromName,
              "a surface kind (" + std::string(SurfaceKindNameList()) + ")", options.kind, message)
        && ConvertGiven(words.seed, ReadSeed, "a seed from 0 to 4294967295", options.seed, message)
        && ConvertGiven(words.density, ReadDensity, "an integer", options.density, message)
        && ConvertGiven(words.beta1, FloatRule(Beta1FromValue), floatNumber, options.beta1, message)
        && ConvertGiven(words.beta2, FloatRule(Beta2FromValue), floatNumber, options.beta2, message)
        && ConvertGiven(words.tension, FloatRule(TensionFromValue), "a number from 0 to 1",
            options.tension, message)
        && ConvertGiven(words.format, ReadFormat, "csv or obj", options.format, message)
        && ConvertGiven(words.output, fileName, "a file name", options.output, message);
    if (converted)
        return std::nullopt;
    return message;
}

} // namespace

std::variant<ExportOptions, int> ParseCommandLine(
    const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    CLI::App app("Surfaces: a viewer for parametric surfaces over a random control net. "
                 "Without arguments it opens the viewer window.",
        "surfaces");
    ExportWords words;
    CLI::App* exportCommand = AddExportCommand(app, words);
    // Unknown words are collected and reported below: CLI11's own message
    // lists them last to first.
    app.allow_extras();
    // The subcommand was created before app's setting changed and does not pick it up, yet it is
    // the one that parses the words after "export".
    exportCommand->allow_extras();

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
        // CallForHelp is itself a kind of ParseError, so its handler must come before the general
        // one; otherwise asking for help would end as a usage error.
        out << app.help();
        return 0;
    } catch (const CLI::ParseError& error) {
        return usageError(error.what());
    }

    // Passing true also collects what the subcommand left over. Checking this before the missing
    // command lets "surfaces foo" name foo instead of just asking for a command.
    if (const std::vector<std::string> extras = app.remaining(true); !extras.empty())
        return usageError("unexpected argument '" + extras.front() + "'");
    // An empty argument list ends up here, since it leaves no extra words behind.
    if (!exportCommand->parsed())
        return usageError("a command is required: export");

    ExportOptions options;
    if (const auto message = ConvertExportWords(words, options))
        return usageError(*message);
    return options;
}

int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    const auto parsed = ParseCommandLine(args, out, err);
    // An int means the run is already over and its help or error text printed, so nothing more is
    // written.
    if (const int* status = std::get_if<int>(&parsed))
        return *status;
    return RunExport(std::get<ExportOptions>(parsed), out, err);
}

int RunCommandLine(int argc, char** argv)
{
    // Skips the program name in argv[0]; argc must be at least 1.
    const std::vector<std::string> args(argv + 1, argv + argc);
    return RunCommandLine(args, std::cout, std::cerr);
}
