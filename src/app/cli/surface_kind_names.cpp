/*
 * Translates between surface kinds and their command-line names through one table, which also
 * supplies the list shown in help and error messages.
 */
#include "app/cli/surface_kind_names.h"

#include <array>
#include <string>

namespace {

// The position is the kind's number, so "cardinal" stands for kind 2; the order must follow
// SurfaceKind.
constexpr std::array<std::string_view, 6> kNames = {
    "bezier",
    "triangular",
    "cardinal",
    "beta",
    "bspline",
    "coons",
};

} // namespace

std::optional<SurfaceKind> SurfaceKindFromName(std::string_view name)
{
    for (std::size_t kind = 0; kind < kNames.size(); ++kind) {
        if (kNames[kind] == name)
            return static_cast<SurfaceKind>(kind);
    }
    return std::nullopt;
}

std::string_view SurfaceKindName(int kind)
{
    if (kind < 0 || kind >= static_cast<int>(kNames.size()))
        return "none";
    return kNames[kind];
}

std::string_view SurfaceKindNameList()
{
    // Static because the returned view points into this string, which must outlive the call.
    static const std::string list = [] {
        std::string joined;
        for (std::string_view name : kNames)
            joined.append(joined.empty() ? "" : ", ").append(name);
        return joined;
    }();
    return list;
}
