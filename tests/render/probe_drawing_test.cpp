/*
 * Checks what is drawn on top of a surface, how six kinds share one picture, and how a screen
 * position leads back to a sample. Most tests build a surface from one fixed net, draw into a
 * RecordingGl and compare the recorded primitives with the engine's own samples. The six-up test
 * instead renders real pixels and skips when no picture can be made. The picking test at the end
 * compares two independent routes to the same pixel: the matrices the view hands out and those it
 * loaded into GL.
 */
#include "frame_pixels.h"
#include "render/offscreen_frame.h"
#include "render/probe_drawing.h"
#include "render/six_up.h"
#include "support/recording_gl.h"
#include "surfaces/surface_kinds.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>

namespace surfaces {

namespace {

// Returns a surface that is already evaluated, so Samp can be read at once. The fixed seed gives
// the same net on each call, which lets a test rebuild a surface of another kind over identical
// control points.
std::unique_ptr<SurfaceEngine> Surface(SurfaceKind kind, int density = 36)
{
    auto surface = std::make_unique<SurfaceEngine>();
    surface->Density = density;
    surface->SeedRandom(20240501u);
    surface->CreateNet(6, 6);
    surface->SurfKind = kind;
    surface->EvaluateSurface();
    return surface;
}

// Keeps the order of drawing, so back() of the result is the block drawn last.
std::vector<RecordingGl::Primitive> OfMode(const RecordingGl& gl, GLenum mode)
{
    std::vector<RecordingGl::Primitive> found;
    for (const auto& p : gl.Primitives())
        if (p.mode == mode)
            found.push_back(p);
    return found;
}

TEST(DrawProbe, DrawsEveryLevelThenThePointAtTheSample)
{
    struct Case {
        SurfaceKind kind;
        std::vector<int> levelPoints; // the GL_POINTS blocks of the levels
    };
    // The Bezier levels lose one row and one column each time, 6 x 6, 5 x 5 and so on down to 1.
    // The triangular levels hold n(n + 1) / 2 points, from 21 for n = 6 down to 1. The B-spline
    // starts from 4 x 4 points.
    const Case cases[] = {
        { kBezier, { 36, 25, 16, 9, 4, 1 } }, { kTriangularBezier, { 21, 15, 10, 6, 3, 1 } },
        { kBSpline, { 16, 9, 4, 1 } }, { kCardinal, { 16 } },
        { kCoons, { 4 } }, // the border curves' points
    };
    for (const Case& c : cases) {
        // Given an evaluated surface, probed at sample (7, 14)
        auto surface = Surface(c.kind);
        RecordingGl gl;
        // Density 36 puts samples at 0 to 35 in each direction, so 7/35 and 14/35 fall on a sample
        // and the probed point can be compared exactly. Their sum is below 1, which keeps the
        // probe inside the triangular surface too.
        DrawProbe(gl, *surface, 7.0 / 35, 14.0 / 35);
        // Then each level is a block of points, and the last block is the
        // sample itself, drawn after the normal and the tangent square
        const auto points = OfMode(gl, GL_POINTS);
        // One block more than there are levels, for the sample itself. This has to stop the test
        // on failure, since the loop below indexes points by level.
        ASSERT_EQ(points.size(), c.levelPoints.size() + 1) << SurfaceKindName(c.kind);
        for (std::size_t k = 0; k < c.levelPoints.size(); ++k)
            EXPECT_EQ(static_cast<int>(points[k].vertices.size()), c.levelPoints[k]);
        const Point3& sample = surface->Samp[7][14];
        ASSERT_EQ(points.back().vertices.size(), 1u);
        EXPECT_EQ(
            points.back().vertices[0], (RecordingGl::Vertex { sample.x, sample.y, sample.z }));
        const auto square = OfMode(gl, GL_LINE_LOOP);
        ASSERT_EQ(square.size(), 1u);
        EXPECT_EQ(square[0].vertices.size(), 4u);
        // And the frame's state is back: lighting and the depth test on
        const std::vector<std::string> names = gl.CallNames();
        // The size is unsigned, so subtracting 2 from a shorter list would wrap round to a huge
        // index.
        ASSERT_GE(gl.Calls.size(), 2u);
        EXPECT_EQ(gl.Calls[gl.Calls.size() - 2].name, "Enable");
        EXPECT_EQ(gl.Calls[gl.Calls.size() - 2].args[0], GL_LIGHTING);
        EXPECT_EQ(gl.Calls.back().name, "Enable");
        EXPECT_EQ(gl.Calls.back().args[0], GL_DEPTH_TEST);
    }
}

TEST(DrawProbe, NothingWithoutASurface)
{
    auto surface = Surface(kNoSurface);
    RecordingGl gl;
    DrawProbe(gl, *surface, 0.5, 0.5);
    // Not even a state change may be recorded, so there is nothing to restore afterwards.
    EXPECT_TRUE(gl.Calls.empty());
}

TEST(DeviationColour, RunsFromBlueToRedAndGreyBeyondTheEdge)
{
    // The colour follows value over range: 0/2 is blue, 1/2 is green halfway, and 2/2 is red.
    EXPECT_EQ(DeviationColour(0, 2), (std::array<GLfloat, 4> { 0, 0, 1, 1 }));
    EXPECT_EQ(DeviationColour(1, 2), (std::array<GLfloat, 4> { 0, 1, 0, 1 }));
    EXPECT_EQ(DeviationColour(2, 2), (std::array<GLfloat, 4> { 1, 0, 0, 1 }));
    // A range of zero gives the blue end instead of dividing 5 by 0.
    EXPECT_EQ(DeviationColour(5, 0), (std::array<GLfloat, 4> { 0, 0, 1, 1 }));
    // NaN fails every ordered comparison, so it cannot be placed on the scale and takes grey.
    EXPECT_EQ(DeviationColour(NAN, 2), (std::array<GLfloat, 4> { 0.5f, 0.5f, 0.5f, 1 }));
}

TEST(DrawFrameOverlay, CompareDrawsTheOtherWireAndColoursTheSolid)
{
    auto surface = Surface(kBezier, 18);
    surface->Recalc = true;
    FrameRequest request;
    request.Options.Model = kSolidModel;
    request.Compare = kCardinal;
    RecordingGl gl;
    DrawFrame(gl, *surface, request);
    // Once: the yellow solid, the coloured one, the wire
    const auto cardinal = EvaluatedCopy(*surface, kCardinal);
    const auto wires = OfMode(gl, GL_LINES);
    ASSERT_EQ(wires.size(), 1u);
    const Point3& first = cardinal->Samp[0][0];
    EXPECT_EQ(wires[0].vertices[0], (RecordingGl::Vertex { first.x, first.y, first.z }));
    EXPECT_EQ(OfMode(gl, GL_QUADS).size(), 2u);
    // Without a request the frame has no overlay
    RecordingGl plain;
    DrawFrame(plain, *surface, FrameRequest {});
    EXPECT_TRUE(OfMode(plain, GL_LINES).empty());
}

// ---- Six up, pixel for pixel -----------------------------------------------

TEST(SixUp, LayoutAndTitles)
{
    // Three columns and two rows: 900 / 3 = 300 and 620 / 2 = 310. Tile 4 is in column 1 of row 1,
    // hence x 300 and a y one cell plus one title down.
    const SixUpLayout layout = SixUpLayoutFor(900, 620);
    EXPECT_EQ(layout.cellWidth, 300);
    EXPECT_EQ(layout.tileWidth, 300);
    EXPECT_EQ(layout.tileHeight + layout.titleHeight, 310);
    EXPECT_EQ(layout.TileX(4), 300);
    EXPECT_EQ(layout.TileY(4), 310 + layout.titleHeight);
    // Too small a picture gives a tile size of 0, never a negative one: 2 / 3 is 0 in integers,
    // and rows of 15 pixels leave nothing below the title.
    EXPECT_EQ(SixUpLayoutFor(2, 620).tileWidth, 0);
    EXPECT_EQ(SixUpLayoutFor(900, 30).tileHeight, 0);
    EXPECT_EQ(SixUpTitle(kBetaSpline), "BETA-SPLINE");
    EXPECT_EQ(SixUpTitle(kTriangularBezier), "TRIANGULAR BEZIER");
}

TEST(SixUp, EachTileIsTheSingleRenderOfItsKind)
{
    // Given a turned, probed six-up picture of one net
    auto surface = Surface(kCoons, 12);
    FrameRequest request;
    request.Width = 451; // not a multiple of three: the spare column stays background
    request.Height = 300;
    request.Options.Model = kSolidModel;
    request.RotateX = -50;
    request.RotateY = 15;
    request.Probe = std::array<double, 2> { 0.3, 0.4 };
    auto whole = RenderSixUp(*surface, request);
    if (const std::string* error = std::get_if<std::string>(&whole))
        GTEST_SKIP() << *error;
    const FramePicture& picture = std::get<FramePicture>(whole);
    ASSERT_EQ(picture.Width, 451);
    ASSERT_EQ(picture.Height, 300);
    const SixUpLayout layout = SixUpLayoutFor(451, 300);

    // The kind's value is also its tile number, counted row by row, three to a row.
    for (const SurfaceKindTraits& traits : kSurfaceKinds) {
        // When the kind is rendered alone at the tile's size
        auto single = Surface(traits.kind, 12);
        single->Recalc = true;
        // Turn, model and probe are carried over and only the size changes, so the probe drawing
        // is part of the comparison.
        FrameRequest alone = request;
        alone.Width = layout.tileWidth;
        alone.Height = layout.tileHeight;
        auto rendered = RenderOffscreenFrame(*single, alone);
        // No skip here: the six-up picture has just been rendered, so OpenGL is available and an
        // error is a failure.
        ASSERT_TRUE(std::holds_alternative<FramePicture>(rendered));
        const FramePicture& tile = std::get<FramePicture>(rendered);
        // Then the tile holds the very same bytes
        const int k = traits.kind;
        // Compared row by row because the picture is wider than the tile: a tile row is 150 * 4 =
        // 600 bytes, a picture row 451 * 4 = 1804.
        for (int y = 0; y < tile.Height; ++y)
            ASSERT_EQ(
                std::memcmp(
                    &picture.Rgba[(static_cast<std::size_t>(layout.TileY(k) + y) * picture.Width
                                      + layout.TileX(k))
                        * 4],
                    &tile.Rgba[static_cast<std::size_t>(y) * tile.Width * 4], tile.Width * 4),
                0)
                << traits.name << " row " << y;
        // And its title strip has text in it
        int lit = 0;
        // The strip runs from the top of the cell to the top of the tile. A pixel counts as lit
        // when its red byte is above 100.
        for (int y = (k / 3) * layout.cellHeight; y < layout.TileY(k); ++y)
            for (int x = layout.TileX(k); x < layout.TileX(k) + layout.cellWidth; ++x)
                lit += picture.Rgba[(static_cast<std::size_t>(y) * picture.Width + x) * 4] > 100;
        EXPECT_GT(lit, 20) << traits.name;
    }
}

} // namespace

} // namespace surfaces

#include "render/gl_view.h"
#include "render/screen_pick.h"
#include "support/fake_window_system.h"

namespace surfaces {

namespace {

// The projection used for picking is the one the view loads into GL.
TEST(ScreenPick, ProjectsAsTheViewsMatricesDo)
{
    RecordingGl gl;
    FakeWindowSystem windows;
    GlView view(windows, gl);
    view.ResizeView(600, 470);
    view.Turn(30, -50);
    view.Zoom(0.75);
    ScreenView screen;
    view.ViewMatrices(screen.projection, screen.modelView);
    screen.width = 600;
    screen.height = 470;
    const Point3 points[] = { Point3(0.3, -0.7, 0.1), Point3(-1, 1, -0.25), Point3(0, 0, 0) };
    for (const Point3& p : points) {
        const ScreenPoint at = ProjectToScreen(screen, p);
        ASSERT_TRUE(at.visible);
        const auto expected = frame_pixels::Project(gl, p, 600, 470);
        // Accepts positions from expected to expected + 1, so a pixel index of 120 admits 120.0 to
        // 121.0.
        EXPECT_NEAR(at.x, expected[0] + 0.5, 0.5 + 1e-9);
        EXPECT_NEAR(at.y, expected[1] + 0.5, 0.5 + 1e-9);
    }
    // The nearest sample of a small grid to a pixel, and none far from all
    std::vector<Point3> storage;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            storage.push_back(Point3(i - 1.0, j - 1.0, 0));
    // Taken only once storage is full, since a growing vector may move its elements and leave
    // these pointers dangling.
    const Point3* rows[3] = { &storage[0], &storage[3], &storage[6] };
    const SampleLayout layout { 3, 3, false };
    // Element 5 is row 1, column 2, as 5 = 1 * 3 + 2. The cursor is then put about 3.6 pixels
    // away, well within the limit of 12.
    const ScreenPoint target = ProjectToScreen(screen, storage[5]);
    const auto picked = NearestSampleOnScreen(screen, rows, layout, target.x + 3, target.y - 2, 12);
    ASSERT_TRUE(picked);
    EXPECT_EQ(*picked, (GridIndex { 1, 2 }));
    EXPECT_FALSE(NearestSampleOnScreen(screen, rows, layout, -100, -100, 12));
    // The triangular layout has no sample (2, 2)
    const ScreenPoint corner = ProjectToScreen(screen, storage[8]);
    // Element 8 is the absent sample (2, 2). The limit of 1000 exceeds the 762 pixel diagonal of
    // the view, so another sample must be found instead.
    const auto inTriangle
        = NearestSampleOnScreen(screen, rows, { 3, 3, true }, corner.x, corner.y, 1000);
    ASSERT_TRUE(inTriangle);
    EXPECT_LE(inTriangle->row + inTriangle->col, 2);
}

} // namespace

} // namespace surfaces
