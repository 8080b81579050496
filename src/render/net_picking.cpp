/*
 * Carries points from the model to the screen and back through the product of projection and
 * model-view, to pick a control point and to drag it. Picking projects the net's points one by one
 * and keeps the best hit. Dragging holds the clip z and w of the start point, replaces its x and
 * y, and applies the inverse matrix. Where the start is not visible or the matrix has no inverse,
 * the point stays where it was.
 */
#include "render/net_picking.h"

#include <cmath>

namespace surfaces {

namespace {

using Matrix = std::array<double, 16>;
using Vector = std::array<double, 4>;

Vector Times(const Matrix& m, const Vector& v)
{
    Vector r {};
    // Column-major: element (row, k) lies at k * 4 + row, so a translation sits in elements 12 to
    // 14.
    for (int row = 0; row < 4; ++row)
        for (int k = 0; k < 4; ++k)
            r[row] += m[k * 4 + row] * v[k];
    return r;
}

Matrix Product(const Matrix& a, const Matrix& b)
{
    Matrix r {};
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row)
            for (int k = 0; k < 4; ++k)
                r[column * 4 + row] += a[k * 4 + row] * b[column * 4 + k];
    return r;
}

// The inverse by Gauss-Jordan elimination with partial pivoting; nullopt for
// a singular matrix.
std::optional<Matrix> Inverse(Matrix m)
{
    Matrix inv {};
    for (int i = 0; i < 4; ++i)
        inv[i * 4 + i] = 1;
    const auto at = [](Matrix& x, int row, int column) -> double& { return x[column * 4 + row]; };
    for (int column = 0; column < 4; ++column) {
        int pivot = column;
        for (int row = column + 1; row < 4; ++row)
            if (std::abs(at(m, row, column)) > std::abs(at(m, pivot, column)))
                pivot = row;
        // The pivot is the largest candidate, so a zero here means the column has none left and
        // the division below would be by zero.
        if (at(m, pivot, column) == 0)
            return std::nullopt;
        for (int k = 0; k < 4; ++k) {
            std::swap(at(m, column, k), at(m, pivot, k));
            std::swap(at(inv, column, k), at(inv, pivot, k));
        }
        const double scale = 1 / at(m, column, column);
        for (int k = 0; k < 4; ++k) {
            at(m, column, k) *= scale;
            at(inv, column, k) *= scale;
        }
        for (int row = 0; row < 4; ++row) {
            if (row == column)
                continue;
            // Copied before the loop, which sets this very element to zero when k reaches column.
            const double factor = at(m, row, column);
            for (int k = 0; k < 4; ++k) {
                at(m, row, k) -= factor * at(m, column, k);
                at(inv, row, k) -= factor * at(inv, column, k);
            }
        }
    }
    return inv;
}

Vector Clip(const ScreenView& view, const Point3& p)
{
    return Times(Product(view.projection, view.modelView), { p.x, p.y, p.z, 1 });
}

// The model point with the clip coordinates of clip but shown at (x, y).
std::optional<Point3> Unproject(const ScreenView& view, Vector clip, double x, double y)
{
    const std::optional<Matrix> inverse = Inverse(Product(view.projection, view.modelView));
    if (!inverse)
        return std::nullopt;
    // Undoes ProjectToScreen's mapping, then multiplies by w to get clip coordinates again: x =
    // 450 in a width of 600 gives 0.5 * w.
    clip[0] = (x / view.width * 2 - 1) * clip[3];
    clip[1] = (1 - y / view.height * 2) * clip[3];
    const Vector p = Times(*inverse, clip);
    if (p[3] == 0 || !std::isfinite(p[3]))
        return std::nullopt;
    return Point3(p[0] / p[3], p[1] / p[3], p[2] / p[3]);
}

} // namespace

ScreenPoint ProjectToScreen(const ScreenView& view, const Point3& point)
{
    const Vector clip = Clip(view, point);
    ScreenPoint screen;
    screen.depth = clip[3];
    screen.visible = clip[3] > 0;
    // Dividing by a negative w would mirror a point behind the eye into the view, so x and y stay
    // 0.
    if (!screen.visible)
        return screen;
    screen.x = (clip[0] / clip[3] + 1) / 2 * view.width;
    screen.y = (1 - clip[1] / clip[3]) / 2 * view.height;
    return screen;
}

std::optional<NetPick> PickNetPoint(
    const NetPoints& net, const ScreenView& view, double x, double y, double radius)
{
    std::optional<NetPick> best;
    double bestDepth = 0;
    double bestDistance = 0;
    for (int i = 0; i < kNetRows; ++i)
        for (int j = 0; j < kNetCols; ++j) {
            const ScreenPoint s = ProjectToScreen(view, net[i][j]);
            if (!s.visible)
                continue;
            const double distance = std::hypot(s.x - x, s.y - y);
            // Negated so that a NaN distance is rejected as well.
            if (!(distance <= radius))
                continue;
            // Depth decides first: a point at depth 3, 6 pixels away, beats one at depth 5 right
            // under the cursor.
            if (!best || s.depth < bestDepth || (s.depth == bestDepth && distance < bestDistance)) {
                best = NetPick { i, j };
                bestDepth = s.depth;
                bestDistance = distance;
            }
        }
    return best;
}

Point3 DragInScreenPlane(const ScreenView& view, const Point3& start, double dx, double dy)
{
    const ScreenPoint s = ProjectToScreen(view, start);
    if (!s.visible)
        return start;
    return Unproject(view, Clip(view, start), s.x + dx, s.y + dy).value_or(start);
}

Point3 DragAlongModelZ(const ScreenView& view, const Point3& start, double dy)
{
    // The length of a one-pixel move at start's depth, in model units. With 0.02 per pixel, dy =
    // -10 raises z by 0.2. An invisible start gives length 0 and so does not move.
    const Point3 oneUp = DragInScreenPlane(view, start, 0, -1);
    const Point3 d = oneUp - start;
    const double pixel = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    return Point3(start.x, start.y, start.z - dy * pixel);
}

} // namespace surfaces
