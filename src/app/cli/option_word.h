#pragma once

#include <optional>
#include <string>

namespace CLI {
class App;
class Option;
} // namespace CLI

// One option's word as typed. Words are converted after parsing, so that every
// bad value gets a message naming its option and the word.
struct Word {
    explicit Word(const char* name)
        : option(name)
    {
    }

    const char* option;
    std::string text;
    CLI::Option* added = nullptr;

    bool Given() const;
};

// Adds word to command as an option taking one value.
void AddWord(CLI::App& command, Word& word, const char* typeName, const std::string& description);
// Adds word as above and makes it required.
void AddRequiredWord(
    CLI::App& command, Word& word, const char* typeName, const std::string& description);

// When the word was given, stores convert(word) in target; a failed
// conversion leaves the message "--beta1: 'abc' is not <expected>".
template <typename Target, typename Convert>
bool ConvertGiven(const Word& word, Convert convert, const std::string& expected, Target& target,
    std::string& message)
{
    if (!word.Given())
        return true;
    const auto value = convert(word.text);
    if (!value) {
        message = std::string(word.option) + ": '" + word.text + "' is not " + expected;
        return false;
    }
    target = *value;
    return true;
}

// A file name: any word but the empty one.
std::optional<std::string> ReadFileName(const std::string& text);
