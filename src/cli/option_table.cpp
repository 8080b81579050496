#include "cli/option_table.h"

#include <CLI/CLI.hpp>
#include <charconv>

namespace surfaces {

bool CommandWords::Given(std::size_t row) const
{
    return added[row]->count() > 0;
}

CLI::App* AddCommand(CLI::App& app, const std::string& name, const std::string& description,
    const std::vector<OptionSpec>& specs, CommandWords& words)
{
    CLI::App* command = app.add_subcommand(name, description);
    // The options keep pointers to the texts: size them before adding any.
    words.texts.assign(specs.size(), std::string());
    words.added.clear();
    for (std::size_t k = 0; k < specs.size(); ++k) {
        CLI::Option* option = specs[k].flag
            ? command->add_flag(specs[k].name, specs[k].help)
            : command->add_option(specs[k].name, words.texts[k], specs[k].help)
                  ->type_name(specs[k].valueName);
        if (specs[k].required)
            option->required();
        words.added.push_back(option);
    }
    return command;
}

std::optional<bool> ReadFlag(const std::string& text)
{
    return text.empty() ? std::optional<bool>(true) : std::nullopt;
}

std::optional<std::string> ReadFileName(const std::string& text)
{
    return text.empty() ? std::nullopt : std::optional<std::string>(text);
}

std::optional<bool> ReadSwitch(const std::string& text)
{
    if (text == "on")
        return true;
    if (text == "off")
        return false;
    return std::nullopt;
}

std::string NumberText(float value)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string Joined(const std::vector<std::string_view>& names, std::string_view separator)
{
    std::string joined;
    for (std::string_view name : names)
        joined.append(joined.empty() ? "" : separator).append(name);
    return joined;
}

std::string OneOf(const std::vector<std::string_view>& names)
{
    std::string choice;
    for (std::size_t k = 0; k < names.size(); ++k) {
        if (k > 0)
            choice += k + 1 == names.size() ? " or " : ", ";
        choice.append(names[k]);
    }
    return choice;
}

} // namespace surfaces
