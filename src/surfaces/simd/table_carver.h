#pragma once

#include "surfaces/simd/double_lanes.h"

#include <cstddef>

namespace surfaces {

// Consecutive arrays carved out of one table of a call (an AlignedDoubles),
// each starting on a whole vector of doubles, so that every array keeps the
// table's alignment for its vector loads.
class TableCarver {
public:
    explicit TableCarver(double* start)
        : next_(start)
    {
    }

    // The next array of count doubles.
    double* Take(std::size_t count)
    {
        double* taken = next_;
        next_ += Size(count);
        return taken;
    }

    // The doubles that an array of count doubles takes in the table.
    static std::size_t Size(std::size_t count)
    {
        return (count + kDoubleLanes - 1) / kDoubleLanes * kDoubleLanes;
    }

private:
    double* next_;
};

} // namespace surfaces
