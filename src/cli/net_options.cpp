/*
 * Builds the net command's table: the surface rows, widened to NetOptions and kept in front, then
 * the required output row.
 */
#include "cli/net_options.h"

namespace surfaces {

OptionTable<NetOptions> NetOptionTable()
{
    using O = NetOptions;
    OptionTable<O> rows = Widen<O>(SurfaceOptionTable());
    rows.push_back(MakeOptionRow<O>(
        { "--output", "FILE", "Net file to write (atomically: all or nothing)", true },
        "a file name", ReadFileName, [](O & o) -> auto& { return o.output; }));
    return rows;
}

} // namespace surfaces
