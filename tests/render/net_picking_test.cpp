/*
 * Checks how net points are picked and dragged on screen, using matrices that a real GlView
 * produces over a fake window system and a recording GL, so no display is needed. ProjectToScreen
 * serves both directions: it places the clicks at known distances from shown points, and it
 * measures where a dragged point ends up. Expected results are therefore stated in pixels relative
 * to a projected point, whatever the turn or zoom of the view.
 */
#include "render/gl_view.h"
#include "render/net_picking.h"
#include "support/fake_window_system.h"
#include "support/recording_gl.h"

#include <functional>
#include <gtest/gtest.h>

namespace surfaces {
namespace {

constexpr double kWidth = 600;
constexpr double kHeight = 470;
// Pixel positions are computed in double from exact matrices.
constexpr double kPixelTolerance = 1e-9;

// The viewer's view of the given size, turned and zoomed.
ScreenView ViewOf(double aboutVertical = 0, double aboutHorizontal = 0, double zoomOctaves = 0)
{
    FakeWindowSystem windows;
    RecordingGl gl;
    GlView view(windows, gl);
    view.ResizeView(static_cast<int>(kWidth), static_cast<int>(kHeight));
    view.Turn(aboutVertical, aboutHorizontal);
    view.Zoom(zoomOctaves);
    // The matrices are read only after size, turn and zoom have been applied, so that all three
    // are in them.
    ScreenView screen;
    view.ViewMatrices(screen.projection, screen.modelView);
    screen.width = kWidth;
    screen.height = kHeight;
    return screen;
}

TEST(PickNetPoint, PicksTheShownPointNearTheCursor)
{
    const NetPoints seeded = GeneratedNet(20240501);
    // Two points one behind the other on the line of sight of the start
    // view, and a net entirely behind the eye (at z 6, the eye being at 4)
    NetPoints overlapping = seeded;
    // With the eye at z 4 these points are 3.5 and 4.5 away and project to the same pixel, so only
    // depth can tell them apart.
    overlapping[0][0] = Point3(0, 0, 0.5);
    overlapping[1][1] = Point3(0, 0, -0.5);
    NetPoints behind {};
    for (auto& row : behind)
        row.fill(Point3(0.05, 0.05, 6));

    const ScreenView start = ViewOf();
    const ScreenView turned = ViewOf(35, -50, 0.75);
    const ScreenView near = ViewOf(-120, 10, -0.5);
    const auto at = [](const ScreenView& v, const Point3& p, double dx = 0, double dy = 0) {
        const ScreenPoint s = ProjectToScreen(v, p);
        return std::pair(s.x + dx, s.y + dy);
    };
    // The offset (3, -4) is 5 pixels long and must still hit, while 6.01 pixels must miss; the two
    // cases bracket the pick radius. Nets and views are held by reference and have to outlive the
    // table.
    const struct {
        const char* name;
        const NetPoints& net;
        const ScreenView& view;
        std::pair<double, double> click;
        std::optional<NetPick> expected;
    } cases[] = {
        { "on a point", seeded, start, at(start, seeded[2][3]), NetPick { 2, 3 } },
        { "a few pixels off", seeded, start, at(start, seeded[2][3], 3, -4), NetPick { 2, 3 } },
        { "just beyond the radius", seeded, start, at(start, seeded[2][3], 6.01, 0), std::nullopt },
        { "between points", seeded, start, at(start, Point3(-0.8, -0.8, 0)), std::nullopt },
        { "a corner of the view", seeded, start, { 0, 0 }, std::nullopt },
        { "overlap goes to the nearer", overlapping, start, at(start, Point3(0, 0, 0)),
            NetPick { 0, 0 } },
        { "behind the eye", behind, start, { kWidth / 2, kHeight / 2 }, std::nullopt },
        { "after turning and zooming", seeded, turned, at(turned, seeded[5][0], -2, 2),
            NetPick { 5, 0 } },
        { "turned the other way and nearer", seeded, near, at(near, seeded[0][5]),
            NetPick { 0, 5 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(PickNetPoint(c.net, c.view, c.click.first, c.click.second), c.expected) << c.name;

    // Nothing behind the eye is picked anywhere on the screen
    for (double x = 0; x <= kWidth; x += 5)
        for (double y = 0; y <= kHeight; y += 5)
            ASSERT_EQ(PickNetPoint(behind, start, x, y), std::nullopt) << x << "," << y;
}

TEST(DragInScreenPlane, KeepsThePointUnderTheCursorAtItsDepth)
{
    const Point3 start(0.2, -0.6, 0.1);
    // The braced list lives as long as the loop, so the reference to each temporary view stays
    // valid.
    for (const ScreenView& view : { ViewOf(), ViewOf(40, 25, 1.5), ViewOf(-170, -80, -0.25) }) {
        const ScreenPoint before = ProjectToScreen(view, start);
        for (const auto& [dx, dy] :
            { std::pair(10.0, 0.0), std::pair(-3.0, 17.0), std::pair(250.0, -90.0) }) {
            const Point3 moved = DragInScreenPlane(view, start, dx, dy);
            const ScreenPoint after = ProjectToScreen(view, moved);
            EXPECT_NEAR(after.x, before.x + dx, kPixelTolerance);
            EXPECT_NEAR(after.y, before.y + dy, kPixelTolerance);
            // Many model points share one pixel, so the two checks above would also accept a point
            // that slid along the line of sight; equal depth rules that out.
            EXPECT_NEAR(after.depth, before.depth, 1e-12);
        }
    }
}

TEST(DragAlongModelZ, MovesOnlyZAndUpRaisesIt)
{
    const Point3 start(0.2, -0.6, 0.1);
    for (const ScreenView& view : { ViewOf(), ViewOf(40, 25, 1.5) }) {
        // Screen y grows downwards: -10 is a drag up and must raise z, and +10 must lower it.
        const Point3 up = DragAlongModelZ(view, start, -10);
        // Compared exactly, because x and y must pass through unchanged rather than be recomputed
        // to within rounding.
        EXPECT_EQ(up.x, start.x);
        EXPECT_EQ(up.y, start.y);
        EXPECT_GT(up.z, start.z);
        EXPECT_LT(DragAlongModelZ(view, start, 10).z, start.z);
    }
}

} // namespace
} // namespace surfaces
