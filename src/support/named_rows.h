#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace surfaces {

// Lookups in the program's tables of named rows (the surface kinds, the
// drawing models, the export formats): every row has a `name` and an enum
// key, and row k has the key k.

// Whether every row's key is its index.
template <typename Rows, typename Row, typename Key>
constexpr bool KeyedByIndex(const Rows& rows, Key Row::*key)
{
    for (std::size_t k = 0; k < rows.size(); ++k)
        if (static_cast<std::size_t>(rows[k].*key) != k)
            return false;
    return true;
}

// The key of the row with the given name.
template <typename Rows, typename Row, typename Key>
std::optional<Key> KeyOfName(const Rows& rows, Key Row::*key, std::string_view name)
{
    for (const Row& row : rows)
        if (row.name == name)
            return row.*key;
    return std::nullopt;
}

// The names joined by separator: "csv|obj".
inline std::string Joined(const std::vector<std::string_view>& names, std::string_view separator)
{
    std::string joined;
    for (std::string_view name : names)
        joined.append(joined.empty() ? "" : separator).append(name);
    return joined;
}

// Every row's name, in row order.
template <typename Rows> std::vector<std::string_view> NamesOf(const Rows& rows)
{
    std::vector<std::string_view> names;
    for (const auto& row : rows)
        names.push_back(row.name);
    return names;
}

} // namespace surfaces
