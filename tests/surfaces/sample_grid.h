#pragma once

#include "geometry/point3.h"

#include <functional>
#include <vector>

namespace surfaces {

namespace test_nets {

// A rows x cols grid of points given by a function of the indexes, with the
// row pointers the drawing and normal routines take.
class SampleGrid {
public:
    SampleGrid(int rows, int cols, const std::function<Point3(int i, int j)>& point)
        : rows_(rows)
        , cols_(cols)
        , points_(static_cast<std::size_t>(rows) * cols)
    {
        for (int i = 0; i < rows; ++i) {
            for (int j = 0; j < cols; ++j)
                points_[static_cast<std::size_t>(i) * cols + j] = point(i, j);
            rowPointers_.push_back(&points_[static_cast<std::size_t>(i) * cols]);
        }
    }

    const Point3* const* Rows() const { return rowPointers_.data(); }
    int RowCount() const { return rows_; }
    int ColCount() const { return cols_; }

private:
    int rows_;
    int cols_;
    std::vector<Point3> points_;
    std::vector<const Point3*> rowPointers_;
};

} // namespace test_nets

} // namespace surfaces
