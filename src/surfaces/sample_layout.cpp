#include "surfaces/sample_layout.h"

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

int SampleLayout::RowLength(int row) const
{
    if (row < 0 || row >= rows)
        return 0;
    int length = 0;
    while (Contains(row, length))
        ++length;
    return length;
}

} // namespace surfaces
