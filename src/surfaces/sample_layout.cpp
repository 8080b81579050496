#include "surfaces/sample_layout.h"

#include <algorithm>

namespace surfaces {

bool SampleLayout::Contains(int row, int col) const
{
    if (row < 0 || col < 0 || row >= rows || col >= cols)
        return false;
    if (!triangular)
        return true;
    const long long lastRow = rows - 1;
    const long long lastCol = cols - 1;
    return row * lastCol + col * lastRow <= lastRow * lastCol;
}

// The largest col with col * (rows - 1) <= (rows - 1) * (cols - 1) - row * (cols - 1),
// plus one; every column when the grid has one row.
int SampleLayout::RowLength(int row) const
{
    if (row < 0 || row >= rows)
        return 0;
    if (!triangular || rows == 1)
        return cols;
    const long long lastRow = rows - 1;
    const long long lastCol = cols - 1;
    const long long room = lastRow * lastCol - row * lastCol;
    return static_cast<int>(std::min<long long>(cols, room / lastRow + 1));
}

} // namespace surfaces
