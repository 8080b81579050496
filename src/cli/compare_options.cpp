/*
 * Builds the compare command's option table: the shared surface rows first, then the required
 * --with.
 */
#include "cli/compare_options.h"

#include "surfaces/surface_kinds.h"

namespace surfaces {

OptionTable<CompareOptions> CompareOptionTable()
{
    using O = CompareOptions;
    // Used in both the help and the bad-value message, so the two list the same kinds.
    const std::string kinds(SurfaceKindNameList());
    OptionTable<O> rows = Widen<O>(SurfaceOptionTable());
    rows.push_back(MakeOptionRow<O>(
        { "--with", "KIND", "The surface kind to measure against, over the same net: " + kinds,
            true },
        "a surface kind (" + kinds + ")", SurfaceKindFromName,
        [](O & o) -> auto& { return o.with; }));
    return rows;
}

} // namespace surfaces
