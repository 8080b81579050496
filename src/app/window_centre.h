#pragma once

namespace surfaces {

// Where a window of the given extent starts so that it stands in the middle
// of the screen's extent: half the difference, truncated toward zero (a
// window wider than the screen starts left of it).
constexpr int CentredOrigin(int screenExtent, int windowExtent)
{
    return (screenExtent - windowExtent) / 2;
}

} // namespace surfaces
