/*
 * Ties each Word to a CLI11 option that writes into its text during the parse, so a Word must be
 * added before Given is asked and stay in place until the parse ends.
 */
#include "app/cli/option_word.h"

#include <CLI/CLI.hpp>

bool Word::Given() const
{
    return added->count() > 0;
}

void AddWord(CLI::App& command, Word& word, const char* typeName, const std::string& description)
{
    word.added = command.add_option(word.option, word.text, description)->type_name(typeName);
}

void AddRequiredWord(
    CLI::App& command, Word& word, const char* typeName, const std::string& description)
{
    AddWord(command, word, typeName, description);
    word.added->required();
}

std::optional<std::string> ReadFileName(const std::string& text)
{
    return text.empty() ? std::nullopt : std::optional<std::string>(text);
}
