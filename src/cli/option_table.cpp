/*
 * Registers option rows with the CLI11 parser and supplies the word readers that several tables
 * share. AddCommand leaves the typed words in CommandWords, and Given later finds a row's option
 * by the same index, so texts and added must stay parallel to the specs. Conversion to values
 * happens only after parsing.
 */
#include "cli/option_table.h"

#include "io/number_text.h"

#include <CLI/CLI.hpp>
#include <charconv>

namespace surfaces {

bool CommandWords::Given(std::size_t row) const
{
    // AddCommand must have filled added first; the index is not checked.
    return added[row]->count() > 0;
}

CLI::App* AddCommand(CLI::App& app, const std::string& name, const std::string& description,
    const std::vector<OptionSpec>& specs, CommandWords& words)
{
    CLI::App* command = app.add_subcommand(name, description);
    command->allow_extras();
    // The options keep pointers to the texts: size them before adding any.
    words.texts.assign(specs.size(), std::string());
    words.added.clear();
    for (std::size_t k = 0; k < specs.size(); ++k) {
        if (specs[k].flag) {
            // The callback runs during parsing, after this loop is over, so it refers to the
            // element of words.texts and not to anything local. The "on" it stores lets ReadSwitch
            // convert a flag like a typed value.
            std::string& text = words.texts[k];
            words.added.push_back(command->add_flag_callback(
                specs[k].name, [&text] { text = "on"; }, specs[k].help));
            continue;
        }
        CLI::Option* option = command->add_option(specs[k].name, words.texts[k], specs[k].help)
                                  ->type_name(specs[k].valueName);
        if (specs[k].required)
            option->required();
        words.added.push_back(option);
    }
    return command;
}

bool IsParsed(const CLI::App* command)
{
    return command->parsed();
}

std::optional<std::string> ReadFileName(const std::string& text)
{
    return text.empty() ? std::nullopt : std::optional<std::string>(text);
}

std::optional<bool> ReadEither(const std::string& text, std::string_view yes, std::string_view no)
{
    if (text == yes)
        return true;
    if (text == no)
        return false;
    return std::nullopt;
}

std::optional<bool> ReadSwitch(const std::string& text)
{
    return ReadEither(text, "on", "off");
}

std::string NumberText(float value)
{
    return ShortestNumber(value);
}

std::string OneOf(const std::vector<std::string_view>& names)
{
    std::string choice;
    for (std::size_t k = 0; k < names.size(); ++k) {
        // With three names, k = 1 adds ", " and k = 2 adds " or ", since 2 + 1 is the size; a
        // single name gets no separator.
        if (k > 0)
            choice += k + 1 == names.size() ? " or " : ", ";
        choice.append(names[k]);
    }
    return choice;
}

} // namespace surfaces
