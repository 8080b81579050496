/*
 * Finds rows of the constant kind table by index or by name.
 */
#include "surfaces/surface_kinds.h"

#include "support/named_rows.h"

#include <string>

namespace surfaces {

// KindTraits uses the kind as an index, so a misplaced row must stop the build.
static_assert(KeyedByIndex(kSurfaceKinds, &SurfaceKindTraits::kind));

const SurfaceKindTraits* KindTraits(SurfaceKind kind)
{
    if (kind < 0 || kind >= static_cast<int>(kSurfaceKinds.size()))
        return nullptr;
    return &kSurfaceKinds[kind];
}

std::optional<SurfaceKind> SurfaceKindFromName(std::string_view name)
{
    return KeyOfName(kSurfaceKinds, &SurfaceKindTraits::kind, name);
}

std::string_view SurfaceKindName(SurfaceKind kind)
{
    const SurfaceKindTraits* traits = KindTraits(kind);
    return traits ? traits->name : "none";
}

std::string_view SurfaceKindNameList()
{
    // Built on the first call and kept, so the returned view stays valid.
    static const std::string list = Joined(NamesOf(kSurfaceKinds), ", ");
    return list;
}

} // namespace surfaces
