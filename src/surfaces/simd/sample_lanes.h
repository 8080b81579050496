#pragma once

#include "geometry/point3.h"

#include <vector>

namespace surfaces {

// The x, y and z of a run of samples, each coordinate in an array of its own,
// so that a loop over the samples of a row can use vector arithmetic. Every
// coordinate of a point operation is a double operation of its own, so
// working coordinate by coordinate gives the very same bits.
class SampleLanes {
public:
    explicit SampleLanes(int count)
    {
        for (auto& coordinate : coordinates_)
            coordinate.resize(count);
    }

    // Coordinate c (0 x, 1 y, 2 z) of every lane.
    double* operator[](int c) { return coordinates_[c].data(); }
    const double* operator[](int c) const { return coordinates_[c].data(); }

    // Lanes 0 .. count - 1 as points into target[0 .. count - 1].
    void StoreTo(Point3* target, int count) const
    {
        for (int k = 0; k < count; ++k)
            target[k] = Point3(coordinates_[0][k], coordinates_[1][k], coordinates_[2][k]);
    }

private:
    std::vector<double> coordinates_[3];
};

} // namespace surfaces
