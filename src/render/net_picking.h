#pragma once

#include "surfaces/surface_state.h"

#include <array>
#include <optional>

namespace surfaces {

// Where the view shows a model point: the projection and model-view
// matrices (column-major, as GL keeps them) and the view's size in pixels.
// Screen coordinates run from the view's top left corner, y downward.
struct ScreenView {
    std::array<double, 16> projection {};
    std::array<double, 16> modelView {};
    double width = 1;
    double height = 1;
};

// A model point on the screen: its pixel position and its distance in front
// of the eye (clip w); not visible when it lies at or behind the eye.
struct ScreenPoint {
    double x = 0;
    double y = 0;
    double depth = 0;
    bool visible = false;
};

ScreenPoint ProjectToScreen(const ScreenView& view, const Point3& point);

struct NetPick {
    int row;
    int column;
    bool operator==(const NetPick&) const = default;
};

// How near the cursor a control point counts as hit, in pixels.
constexpr double kPickRadius = 6.0;

// The control point shown within radius pixels of (x, y): of several, the
// one nearest to the eye, then the nearest on the screen; nullopt for a
// miss. Points behind the eye are never picked.
std::optional<NetPick> PickNetPoint(
    const NetPoints& net, const ScreenView& view, double x, double y, double radius = kPickRadius);

// start moved by (dx, dy) pixels in the plane through it parallel to the
// screen, so that it stays under the cursor; start itself when it is not
// visible.
Point3 DragInScreenPlane(const ScreenView& view, const Point3& start, double dx, double dy);

// start moved along the model's z only: up the screen (dy < 0) raises it, by
// the size of a pixel at its depth per pixel.
Point3 DragAlongModelZ(const ScreenView& view, const Point3& start, double dy);

} // namespace surfaces
