#pragma once

#include "geometry/point3.h"
#include "surfaces/grid_faces.h"

#include <vector>

namespace surfaces {

// Normals of a sample grid for the lit solid model. grid[i][j] is sample
// (i, j) of the layout's rows x cols grid (rows along u, columns along v); a normal is
// the unit cross product (row difference) x (column difference), which is +z
// for a flat net over the xy square.

// The unit vector along du x dv; GL's default normal (0, 0, 1) where the cross
// product has no direction (zero length, or not finite).
Point3 UnitCross(const Point3& du, const Point3& dv);

// The normal of one face from its own corners: the quad's row and column
// differences averaged over its two edges each; a triangle's from the two
// edges at its right-angle corner ((i, j) for the near one, (i+1, j+1) for
// the far one).
Point3 FaceNormal(const Point3* const* grid, const GridFace& face);

// One normal per sample, row-major (entry i * cols + j), from central
// differences inside the layout and one-sided ones at its border; the
// triangular layout uses only neighbours inside its triangle. The triangle's
// corners (0, cols-1) and (rows-1, 0) have no neighbour along one direction
// and take that difference from the sample beside them. Samples outside the
// layout get (0, 0, 1).
std::vector<Point3> SampleNormals(const Point3* const* grid, const SampleLayout& layout);

} // namespace surfaces
