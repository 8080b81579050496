#include "surfaces/surface_kinds.h"

#include <string>

namespace surfaces {

namespace {

constexpr bool InKindOrder()
{
    for (std::size_t k = 0; k < kSurfaceKinds.size(); ++k)
        if (kSurfaceKinds[k].kind != static_cast<SurfaceKind>(k))
            return false;
    return true;
}
static_assert(InKindOrder());

} // namespace

const SurfaceKindTraits* KindTraits(SurfaceKind kind)
{
    if (kind < 0 || kind >= static_cast<int>(kSurfaceKinds.size()))
        return nullptr;
    return &kSurfaceKinds[kind];
}

std::optional<SurfaceKind> SurfaceKindFromName(std::string_view name)
{
    for (const SurfaceKindTraits& traits : kSurfaceKinds)
        if (traits.name == name)
            return traits.kind;
    return std::nullopt;
}

std::string_view SurfaceKindName(SurfaceKind kind)
{
    const SurfaceKindTraits* traits = KindTraits(kind);
    return traits ? traits->name : "none";
}

std::string_view SurfaceKindNameList()
{
    static const std::string list = [] {
        std::string joined;
        for (const SurfaceKindTraits& traits : kSurfaceKinds)
            joined.append(joined.empty() ? "" : ", ").append(traits.name);
        return joined;
    }();
    return list;
}

} // namespace surfaces
