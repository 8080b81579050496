#include "render/gl_view.h"
#include "render/scene.h"
#include "support/fake_window_system.h"
#include "support/recording_gl.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <numbers>
#include <set>
#include <utility>

namespace surfaces {

namespace {

// Grid element (i, j) is tagged by its position: x = i, y = j, z = 0, so a
// recorded vertex tells which element it was.
using Index = std::pair<int, int>;
using Pair = std::pair<Index, Index>; // unordered: first < second

Index IndexOf(const RecordingGl::Vertex& v)
{
    return { int(v[0]), int(v[1]) };
}

Pair PairOf(const RecordingGl::Segment& s)
{
    const Index a = IndexOf(s.from);
    const Index b = IndexOf(s.to);
    return a < b ? Pair { a, b } : Pair { b, a };
}

void TagByIndex(Point3** grid, int rows, int cols)
{
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j)
            grid[i][j] = Point3(i, j, 0);
}

using Domain = std::function<bool(int i, int j)>;

// The elements of an m x n grid inside the domain, and all pairs of them that
// are horizontal or vertical neighbours.
std::set<Index> Elements(int m, int n, const Domain& inside)
{
    std::set<Index> elements;
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < n; ++j)
            if (inside(i, j))
                elements.insert({ i, j });
    return elements;
}

std::set<Pair> NeighbourPairs(int m, int n, const Domain& inside)
{
    std::set<Pair> pairs;
    for (const Index& e : Elements(m, n, inside)) {
        if (e.second + 1 < n && inside(e.first, e.second + 1))
            pairs.insert({ e, { e.first, e.second + 1 } });
        if (e.first + 1 < m && inside(e.first + 1, e.second))
            pairs.insert({ e, { e.first + 1, e.second } });
    }
    return pairs;
}

// Every pair joined once and nothing else.
void ExpectEachPairOnce(
    const std::vector<RecordingGl::Segment>& segments, const std::set<Pair>& expected)
{
    std::multiset<Pair> drawn;
    for (const RecordingGl::Segment& s : segments)
        drawn.insert(PairOf(s));
    EXPECT_EQ(drawn.size(), expected.size());
    EXPECT_EQ(std::set<Pair>(drawn.begin(), drawn.end()), expected);
}

void ExpectEachElementOnce(const RecordingGl::Primitive& points, const std::set<Index>& expected)
{
    std::multiset<Index> drawn;
    for (const RecordingGl::Vertex& v : points.vertices)
        drawn.insert(IndexOf(v));
    EXPECT_EQ(drawn.size(), expected.size());
    EXPECT_EQ(std::set<Index>(drawn.begin(), drawn.end()), expected);
}

const Domain kWholeGrid = [](int, int) { return true; };
Domain Triangle(int n)
{
    return [n](int i, int j) { return i + j <= n - 1; };
}
Domain Border(int n)
{
    return [n](int i, int j) { return i == 0 || j == 0 || i == n - 1 || j == n - 1; };
}

// The default 6 x 6 net with its 36 x 36 sample grid, both tagged by index.
class SceneTest : public testing::Test {
protected:
    SceneTest()
    {
        surface.Density = 36;
        surface.SeedRandom(1234u);
        surface.CreateNet(6, 6);
        TagByIndex(surface.Net, surface.NetRows, surface.NetCols);
        TagByIndex(surface.Samp, surface.SampRows, surface.SampCols);
    }

    std::vector<std::string> FirstCallNames(std::size_t count) const
    {
        std::vector<std::string> names = gl.CallNames();
        names.resize(std::min(count, names.size()));
        return names;
    }

    // The stipple state at each Begin, in order.
    std::vector<bool> StippleAtEachBegin() const
    {
        std::vector<bool> states;
        bool stipple = false;
        for (const GlCall& c : gl.Calls) {
            if ((c.name == "Enable" || c.name == "Disable") && c.args[0] == GL_LINE_STIPPLE)
                stipple = c.name == "Enable";
            if (c.name == "Begin")
                states.push_back(stipple);
        }
        return states;
    }

    SurfaceEngine surface;
    RecordingGl gl;
    int swaps = 0;
    Scene scene { surface, gl, [this] { ++swaps; } };
};

struct Layout {
    SurfaceModel model;
    int tri;
    GLenum primitive;
    int count; // points or segments
    bool triangular;
};

class SceneLayout : public SceneTest, public testing::WithParamInterface<Layout> { };

TEST_P(SceneLayout, DrawsEachSampleOrNeighbourPairOnce)
{
    // Given the 36 x 36 grid and a layout
    const Layout& c = GetParam();
    scene.Options.Model = c.model;
    const int m = surface.SampRows;
    const int n = surface.SampCols;
    const Domain domain = c.triangular ? Triangle(n) : kWholeGrid;

    // When the grid is drawn
    scene.Mode(c.tri);

    // Then one primitive of the expected size covers the layout exactly, at
    // point size 2 without stipple and in the caller's colour
    const auto primitives = gl.Primitives();
    ASSERT_EQ(primitives.size(), 1u);
    EXPECT_EQ(primitives[0].mode, c.primitive);
    if (c.primitive == GL_POINTS) {
        EXPECT_EQ(int(primitives[0].vertices.size()), c.count);
        ExpectEachElementOnce(primitives[0], Elements(m, n, domain));
    } else {
        EXPECT_EQ(int(gl.Segments().size()), c.count);
        ExpectEachPairOnce(gl.Segments(), NeighbourPairs(m, n, domain));
    }
    EXPECT_EQ(gl.Calls[0].name, "PointSize");
    EXPECT_EQ(gl.Calls[0].args, std::vector<double> { 2.0 });
    EXPECT_EQ(gl.Calls[1].name, "Disable");
    EXPECT_EQ(gl.Calls[1].args, std::vector<double> { GL_LINE_STIPPLE });
    EXPECT_EQ(gl.CountCalls("Color4f"), 0);
}

INSTANTIATE_TEST_SUITE_P(DefaultGrid, SceneLayout,
    testing::Values(Layout { kDottedModel, 0, GL_POINTS, 1296, false },
        Layout { kDottedModel, 1, GL_POINTS, 666, true },
        Layout { kWireModel, 0, GL_LINES, 2520, false },
        Layout { kWireModel, 1, GL_LINES, 1260, true },
        // Any flag but 1 is the rectangular layout.
        Layout { kWireModel, 2, GL_LINES, 2520, false }));

struct ControlPoints {
    SurfaceKind surfKind;
    int count;
    bool triangular;
    int used; // the points the scheme reads, drawn first
};

class SceneControlPoints : public SceneTest, public testing::WithParamInterface<ControlPoints> { };

TEST_P(SceneControlPoints, DrawsTheNetForTheKind)
{
    const ControlPoints& c = GetParam();
    surface.SurfKind = c.surfKind;

    scene.drawVertex();

    const auto primitives = gl.Primitives();
    ASSERT_EQ(primitives.size(), 1u);
    EXPECT_EQ(primitives[0].mode, GLenum(GL_POINTS));
    EXPECT_EQ(int(primitives[0].vertices.size()), c.count);
    ExpectEachElementOnce(primitives[0], Elements(6, 6, kWholeGrid));
    EXPECT_EQ(FirstCallNames(3), (std::vector<std::string> { "PointSize", "Begin", "Color4f" }));
    EXPECT_EQ(gl.Calls[0].args, std::vector<double> { 4.0 });
    EXPECT_EQ(gl.Calls[2].args, (std::vector<double> { 0.8f, 0.5f, 0.5f, 0.9f }));
    // The points the scheme uses come first in the full colour, then those
    // it does not, in a dimmer one
    std::size_t fullColour = 0;
    bool dimmed = false;
    for (std::size_t k = 3; k < gl.Calls.size(); ++k) {
        if (gl.Calls[k].name == "Color4f") {
            EXPECT_EQ(gl.Calls[k].args, (std::vector<double> { 0.45f, 0.3f, 0.3f, 0.5f }));
            dimmed = true;
        } else if (gl.Calls[k].name == "Vertex3d" && !dimmed) {
            ++fullColour;
        }
    }
    EXPECT_EQ(int(fullColour), c.used);
    EXPECT_EQ(dimmed, c.used < 36);
    const std::vector<RecordingGl::Vertex> first(
        primitives[0].vertices.begin(), primitives[0].vertices.begin() + c.used);
    ExpectEachElementOnce({ primitives[0].mode, first },
        Elements(6, 6,
            c.triangular      ? Triangle(6)
                : c.used < 36 ? Border(6)
                              : kWholeGrid));
}

INSTANTIATE_TEST_SUITE_P(Kinds, SceneControlPoints,
    testing::Values(ControlPoints { kBezier, 36, false, 36 },
        ControlPoints { kTriangularBezier, 36, true, 21 },
        ControlPoints { kCoons, 36, false, 20 }));

TEST_F(SceneTest, ControlPolygonIsTheWholeStippledNetForEveryKind)
{
    for (SurfaceKind kind : { kBezier, kTriangularBezier }) {
        gl.Reset();
        surface.SurfKind = kind;

        scene.MyPoly();

        EXPECT_EQ(gl.Segments().size(), 60u) << "kind " << kind;
        ExpectEachPairOnce(gl.Segments(), NeighbourPairs(6, 6, kWholeGrid));
        EXPECT_EQ(FirstCallNames(3), (std::vector<std::string> { "Enable", "Begin", "Color4f" }));
        EXPECT_EQ(gl.Calls[0].args, std::vector<double> { GL_LINE_STIPPLE });
        EXPECT_EQ(gl.Calls[2].args, (std::vector<double> { 0.8f, 0.8f, 0.8f, 0.8f }));
    }
}

TEST_F(SceneTest, StippleHoldsFromThePolygonUntilTheSurface)
{
    // Given a stored grid with polygon and vertices shown
    surface.SurfKind = kBezier;
    scene.Options.ShowPolygon = true;

    // When a frame is drawn
    scene.DrawScene();

    // Then the polygon and the points after it are stippled, the surface not
    EXPECT_EQ(StippleAtEachBegin(), (std::vector<bool> { true, true, false }));
}

TEST_F(SceneTest, NoSurfaceMeansNoGlCallAtAll)
{
    surface.SurfKind = kNoSurface;
    surface.Recalc = true;
    scene.Options.ShowPolygon = true;

    scene.DrawScene();

    EXPECT_TRUE(gl.Calls.empty());
    EXPECT_EQ(swaps, 0);
}

TEST_F(SceneTest, FrameDrawsItsStepsInOrder)
{
    // Given the stored Bezier grid, polygon and vertices shown
    surface.SurfKind = kBezier;
    scene.Options.ShowPolygon = true;

    // When a frame is drawn
    scene.DrawScene();

    // Then (vertices left out) clear, polygon, points, light, yellow surface
    std::vector<std::string> names;
    for (const GlCall& c : gl.Calls)
        if (c.name != "Vertex3d")
            names.push_back(c.name);
    EXPECT_EQ(names,
        (std::vector<std::string> {
            "Clear", "Enable", "Begin", "Color4f", "End", // MyPoly
            "PointSize", "Begin", "Color4f", "End", // drawVertex
            "GetDoublev", "Lightfv", // light
            "Color4f", "PointSize", "Disable", "Begin", "End", // Mode
        }));
    EXPECT_EQ(gl.Calls[0].args, std::vector<double> { GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT });
    const auto yellow = std::find_if(
        gl.Calls.rbegin(), gl.Calls.rend(), [](const GlCall& c) { return c.name == "Color4f"; });
    EXPECT_EQ(yellow->args, (std::vector<double> { 1, 1, 0, 1 }));
    EXPECT_EQ(swaps, 1);
}

TEST_F(SceneTest, RedrawUsesTheTriangularLayoutOnlyForKindOne)
{
    for (auto [kind, points] :
        { std::pair { kTriangularBezier, 666 }, { kBezier, 1296 }, { kBSpline, 1296 } }) {
        gl.Reset();
        surface.SurfKind = kind;
        scene.Options.ShowVertices = false;

        scene.DrawScene();

        EXPECT_EQ(gl.CountVertices(GL_POINTS), points) << "kind " << kind;
    }
}

TEST_F(SceneTest, RecalcEvaluatesOnceThenRedrawsTheStoredGrid)
{
    // Given a Bezier surface due for evaluation
    surface.SurfKind = kBezier;
    surface.Recalc = true;
    scene.Options.ShowVertices = false;

    // When a frame is drawn
    scene.DrawScene();

    // Then the grid holds the patch (its corner is the net's corner), the
    // flag is cleared and the new grid was drawn
    EXPECT_FALSE(surface.Recalc);
    EXPECT_EQ(surface.Samp[35][35].x, surface.Net[5][5].x);
    EXPECT_EQ(surface.Samp[35][35].y, surface.Net[5][5].y);
    EXPECT_EQ(gl.CountVertices(GL_POINTS), 1296);
    EXPECT_EQ(swaps, 1);

    // And a further frame leaves the grid as it is
    surface.Samp[1][1] = Point3(7, 7, 7);
    scene.DrawScene();
    EXPECT_EQ(surface.Samp[1][1].z, 7.0);
}

TEST_F(SceneTest, MissingGridsDrawNoSurface)
{
    // Given a chosen surface whose sample grid could not be allocated
    surface.SurfKind = kBezier;
    surface.Recalc = true;
    surface.DelSamp();

    // When a frame is drawn
    scene.DrawScene();

    // Then only the control points are drawn; the frame is still shown
    EXPECT_EQ(gl.Primitives().size(), 1u);
    EXPECT_EQ(gl.CountVertices(GL_POINTS), 36);
    EXPECT_TRUE(surface.Recalc);
    EXPECT_EQ(swaps, 1);

    // And without a net nothing is drawn from it either
    gl.Reset();
    surface.DelNet();
    scene.Options.ShowPolygon = true;
    scene.DrawScene();
    EXPECT_TRUE(gl.Primitives().empty());
    EXPECT_EQ(gl.CountCalls("Clear"), 1);
}

struct Light {
    GLenum selected; // the stack selected when the frame starts
    double rotation; // degrees about z, applied to the model-view
    double depthScale; // of the projection, as a zoom leaves it
    float expected[4];
};

class SceneLight : public SceneTest, public testing::WithParamInterface<Light> { };

TEST_P(SceneLight, StandsAtTheWeightedColumnSumsOfTheModelView)
{
    // Given the matrices of a resize, maybe rotated and zoomed, with a stack
    // selected
    const Light& c = GetParam();
    FakeWindowSystem windows;
    GlView view(windows, gl);
    view.ResizeView(400, 300);
    gl.Rotated(c.rotation, 0, 0, 1);
    gl.MatrixMode(GL_PROJECTION);
    gl.Scaled(1, 1, c.depthScale);
    gl.MatrixMode(c.selected);
    const RecordingGl::Matrix modelView = gl.ModelView();
    const RecordingGl::Matrix projection = gl.Projection();
    surface.SurfKind = kBezier;
    gl.Reset();

    // When a frame is drawn
    scene.DrawScene();

    // Then LightPos is set and given to light 1; the matrices are exactly
    // as they were
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(scene.LightPos[i], c.expected[i]) << "component " << i;
    const auto position = std::find_if(
        gl.Calls.begin(), gl.Calls.end(), [](const GlCall& k) { return k.name == "Lightfv"; });
    ASSERT_NE(position, gl.Calls.end());
    EXPECT_EQ(position->args,
        (std::vector<double> {
            GL_LIGHT1, GL_POSITION, c.expected[0], c.expected[1], c.expected[2], c.expected[3] }));
    EXPECT_EQ(gl.ModelView(), modelView);
    EXPECT_EQ(gl.Projection(), projection);
}

// A quarter turn about z: first column (0, 1, 0), second (-1, 0, 0), third
// (0, 0, 1); cos 90 degrees is not exactly zero in double.
const float kQuarterX = float(0.9 * std::cos(std::numbers::pi / 2) + 0.9 * 1.0);
const float kQuarterY = float(0.8 * -1.0 + 0.8 * std::cos(std::numbers::pi / 2));

INSTANTIATE_TEST_SUITE_P(Matrices, SceneLight,
    testing::Values(Light { GL_MODELVIEW, 0, 1, { 0.9f, 0.8f, 0.8f, 1.0f } },
        Light { GL_MODELVIEW, 90, 1, { kQuarterX, kQuarterY, 0.8f, 1.0f } },
        Light { GL_PROJECTION, 90, 1, { kQuarterX, kQuarterY, 0.8f, 1.0f } },
        // Far zoomed out, the depth column dwarfs the projection's offset.
        Light { GL_PROJECTION, 0, 1 << 20, { 0.9f, 0.8f, 0.8f, 1.0f } }));

} // namespace

} // namespace surfaces
