#pragma once

#include "cli/option_table.h"

#include <string>
#include <string_view>
#include <variant>

namespace CLI {
class App;
} // namespace CLI

namespace surfaces {

// One command of the command line ("export", "render", ...): a subcommand
// whose options are made from the rows of its table, and the words typed for
// them. Stays where it is built: the parser keeps pointers to its words.
template <typename Options> class Command {
public:
    Command(CLI::App& app, const std::string& name, const std::string& description,
        OptionTable<Options> table)
        : table_(std::move(table))
        , app_(AddCommand(app, name, description, SpecsOf(table_), words_))
    {
    }
    Command(const Command&) = delete;
    Command& operator=(const Command&) = delete;

    bool Parsed() const { return IsParsed(app_); }

    // Whether the option of that name was given.
    bool Given(std::string_view name) const
    {
        for (std::size_t k = 0; k < table_.size(); ++k)
            if (table_[k].spec.name == name)
                return words_.Given(k);
        return false;
    }

    // The words as typed, row by row.
    const CommandWords& Words() const { return words_; }

    // The options with every given word stored, or the message of the
    // first bad word.
    std::variant<Options, std::string> Convert() const
    {
        Options options;
        if (auto message = ConvertWords(table_, words_, options))
            return *message;
        return options;
    }

private:
    OptionTable<Options> table_;
    CommandWords words_;
    CLI::App* app_;
};

} // namespace surfaces
