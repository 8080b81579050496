#pragma once

#include "surfaces/surface_engine.h"

#include <optional>
#include <string_view>

// The command-line names of the six surface kinds:
//   bezier triangular cardinal beta bspline coons   (kinds 0 to 5).
std::optional<SurfaceKind> SurfaceKindFromName(std::string_view name);
// The name of kind, or "none" for kNoSurface.
std::string_view SurfaceKindName(int kind);
// The six names in kind order, separated by ", " (for help and messages).
std::string_view SurfaceKindNameList();
