#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace CLI {
class App;
class Option;
} // namespace CLI

namespace surfaces {

// The options of a command, one row each: the parser, the conversion of the
// words and the usage text are all made from the rows. Words are converted
// after parsing, so that every bad value gets a message naming its option
// and the word: "--beta1: 'abc' is not a finite single-precision number".
struct OptionSpec {
    std::string name; // "--density"
    std::string valueName; // "D", in the usage
    std::string help;
    bool required = false;
    // An option without a value ("--analysis"): given, its word is "on".
    bool flag = false;
};

template <typename Options> struct OptionRow {
    OptionSpec spec;
    // Stores the word into the options; else returns what it should have
    // been ("an integer").
    std::function<std::optional<std::string>(const std::string& word, Options& options)> store;
};

template <typename Options> using OptionTable = std::vector<OptionRow<Options>>;

// A row whose word read converts (nullopt: not a value of the option) into
// the field of the options that field picks.
template <typename Options, typename Read, typename Field>
OptionRow<Options> MakeOptionRow(OptionSpec spec, std::string expected, Read read, Field field)
{
    return { std::move(spec),
        [expected = std::move(expected), read, field](
            const std::string& word, Options& options) -> std::optional<std::string> {
            auto value = read(word);
            if (!value)
                return expected;
            field(options) = *value;
            return std::nullopt;
        } };
}

// The rows of a table over Base for options derived from it.
template <typename Derived, typename Base> OptionTable<Derived> Widen(OptionTable<Base> rows)
{
    OptionTable<Derived> widened;
    for (OptionRow<Base>& row : rows)
        widened.push_back({ std::move(row.spec),
            [store = std::move(row.store)](const std::string& word, Derived& options) {
                return store(word, static_cast<Base&>(options));
            } });
    return widened;
}

// One command's words as typed, entry k for row k.
struct CommandWords {
    std::vector<std::string> texts;
    std::vector<CLI::Option*> added;

    bool Given(std::size_t row) const;
};

// Adds a subcommand with one option per spec; words the parser does not know
// are kept for the caller to report.
CLI::App* AddCommand(CLI::App& app, const std::string& name, const std::string& description,
    const std::vector<OptionSpec>& specs, CommandWords& words);
// Whether the subcommand was on the command line.
bool IsParsed(const CLI::App* command);

// The specs of the rows, in order.
template <typename Options> std::vector<OptionSpec> SpecsOf(const OptionTable<Options>& rows)
{
    std::vector<OptionSpec> specs;
    for (const OptionRow<Options>& row : rows)
        specs.push_back(row.spec);
    return specs;
}

// Stores every given word into options, in row order; the message of the
// first bad word, if any.
template <typename Options>
std::optional<std::string> ConvertWords(
    const OptionTable<Options>& rows, const CommandWords& words, Options& options)
{
    for (std::size_t k = 0; k < rows.size(); ++k) {
        if (!words.Given(k))
            continue;
        if (const auto expected = rows[k].store(words.texts[k], options))
            return rows[k].spec.name + ": '" + words.texts[k] + "' is not " + *expected;
    }
    return std::nullopt;
}

// A file name: any word but the empty one.
std::optional<std::string> ReadFileName(const std::string& text);
// true for the word yes, false for the word no.
std::optional<bool> ReadEither(const std::string& text, std::string_view yes, std::string_view no);
// "on" or "off".
std::optional<bool> ReadSwitch(const std::string& text);
// The names as a choice: "dotted, wire or solid".
std::string OneOf(const std::vector<std::string_view>& names);
// A number as the help text shows it: the shortest text of the float.
std::string NumberText(float value);

} // namespace surfaces
