#include "frame_pixels.h"
#include "render/analysis_models.h"
#include "render/drawing_models.h"
#include "render/offscreen_frame.h"
#include "render/scene.h"
#include "support/recording_gl.h"
#include "surfaces/curvature.h"
#include "surfaces/surface_kinds.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <variant>

namespace surfaces {

namespace {

using frame_pixels::Picture;
using frame_pixels::Rgba;

// Heights that make the Bezier patch of the regular 6 x 6 net exactly
// z = a (x^2 + y^2) (a dome, K > 0) or z = a x y (a saddle, K < 0): the
// Bernstein coefficients of x = 2u - 1 and x^2 are x_i and 4 i(i-1)/20 -
// 4 i/5 + 1.
enum class Shape { kDome, kSaddle };

std::unique_ptr<SurfaceEngine> ShapedEngine(Shape shape, SurfaceKind kind = kBezier)
{
    auto engine = std::make_unique<SurfaceEngine>();
    engine->Density = 36;
    engine->SeedRandom(5);
    engine->CreateNet(6, 6);
    const auto lin = [](int i) { return 2 * i / 5.0 - 1; };
    const auto sq = [](int i) { return 4 * i * (i - 1) / 20.0 - 4 * i / 5.0 + 1; };
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j)
            engine->Net[i][j].z
                = shape == Shape::kDome ? 0.4 * (sq(i) + sq(j)) - 0.4 : 0.6 * lin(i) * lin(j);
    engine->SurfKind = kind;
    engine->Recalc = true;
    return engine;
}

TEST(DivergingColour, RunsFromBlueThroughWhiteToRed)
{
    const struct {
        double value;
        double range;
        std::array<float, 3> expected;
    } cases[] = {
        { 0, 2, { 1, 1, 1 } },
        { -2, 2, { 0.15f, 0.25f, 0.95f } },
        { -50, 2, { 0.15f, 0.25f, 0.95f } }, // beyond the range: the end colour
        { 2, 2, { 0.95f, 0.15f, 0.1f } },
        { 1, 2, { 0.975f, 0.575f, 0.55f } }, // halfway to red
        { 0.5, 0, { 0.975f, 0.575f, 0.55f } }, // no usable range: 1
        { 0.5, NAN, { 0.975f, 0.575f, 0.55f } },
    };
    for (const auto& c : cases) {
        const std::array<float, 3> got = DivergingColour(c.value, c.range);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(got[k], c.expected[k], 1e-6) << c.value << " of " << c.range;
    }
}

TEST(BarNumber, HasThreeSignificantDigits)
{
    EXPECT_EQ(BarNumber(10.4381), "10.4");
    EXPECT_EQ(BarNumber(-0.031249), "-0.0312");
    EXPECT_EQ(BarNumber(2512.0), "2.51e+03");
}

// One frame of the scene for the options, recorded.
RecordingGl RecordFrame(SurfaceEngine& engine, const DisplayOptions& options)
{
    RecordingGl gl;
    Scene scene(engine, gl, [] {});
    scene.Options = options;
    scene.DrawScene();
    return gl;
}

DisplayOptions Model(SurfaceModel model)
{
    DisplayOptions options;
    options.Model = model;
    options.ShowVertices = false;
    return options;
}

// The curvature models draw every cell as two triangles of one DrawElements,
// no immediate-mode faces, with the colour array on; the arrays are off
// again afterwards and the colour bar balances its matrix pushes.
TEST(AnalysisModels, CurvatureModelsDrawOneArrayOfTrianglesAndTheBar)
{
    for (SurfaceModel model : { kGaussianModel, kMeanModel, kCurvatureModel }) {
        auto engine = ShapedEngine(Shape::kDome);
        const RecordingGl gl = RecordFrame(*engine, Model(model));
        ASSERT_EQ(gl.ArrayDraws.size(), 1u) << ModelTraits(model).name;
        const RecordingGl::ArrayDraw& draw = gl.ArrayDraws[0];
        EXPECT_EQ(draw.mode, static_cast<GLenum>(GL_TRIANGLES));
        EXPECT_EQ(draw.vertices.size(), 6u * 35 * 35);
        EXPECT_EQ(draw.normals.size(), draw.vertices.size());
        EXPECT_EQ(draw.colours.size(), draw.vertices.size());
        EXPECT_EQ(gl.CountCalls("EnableClientState"), 3);
        EXPECT_EQ(gl.CountCalls("DisableClientState"), 3);
        EXPECT_EQ(gl.CountCalls("PushMatrix"), 2);
        EXPECT_EQ(gl.CountCalls("PopMatrix"), 2);
        for (const RecordingGl::Primitive& p : gl.Primitives())
            EXPECT_TRUE(p.mode != GL_QUADS && p.mode != GL_TRIANGLES);
        // The bar's numbers are strokes; its strip spans the map.
        EXPECT_GT(gl.CountVertices(GL_LINES), 10);
        EXPECT_EQ(gl.CountVertices(GL_QUAD_STRIP), 34);
    }
}

// The dome's K is positive everywhere, the saddle's negative: red against
// blue in the colour array. Mean curvature: the dome bends towards its +z
// normal (H > 0, red).
TEST(AnalysisModels, DomeIsRedAndSaddleBlueInGaussian)
{
    const struct {
        Shape shape;
        SurfaceModel model;
        bool red;
    } cases[] = {
        { Shape::kDome, kGaussianModel, true },
        { Shape::kSaddle, kGaussianModel, false },
        { Shape::kDome, kMeanModel, true },
        { Shape::kDome, kCurvatureModel, true },
    };
    for (const auto& c : cases) {
        auto engine = ShapedEngine(c.shape);
        const RecordingGl gl = RecordFrame(*engine, Model(c.model));
        ASSERT_EQ(gl.ArrayDraws.size(), 1u);
        for (const auto& colour : gl.ArrayDraws[0].colours) {
            if (c.red)
                ASSERT_GT(colour[0], colour[2]);
            else
                ASSERT_GT(colour[2], colour[0]);
        }
    }
}

TEST(AnalysisModels, GivenRangeSetsTheBarAndSaturates)
{
    auto engine = ShapedEngine(Shape::kDome);
    DisplayOptions options = Model(kGaussianModel);
    options.CurvatureRange = 1e-3; // far below the dome's K: every sample at the red end
    const RecordingGl gl = RecordFrame(*engine, options);
    ASSERT_EQ(gl.ArrayDraws.size(), 1u);
    for (const auto& colour : gl.ArrayDraws[0].colours) {
        EXPECT_NEAR(colour[0], 0.95, 1e-6);
        EXPECT_NEAR(colour[2], 0.1, 1e-6);
    }
}

// Cardinal with tension 0 has no normal along its net lines: those samples
// get the marking colour, never a NaN, and a finite normal.
TEST(AnalysisModels, DegeneratePointsAreMarked)
{
    auto engine = ShapedEngine(Shape::kDome, kCardinal);
    engine->TensionA = 0;
    const RecordingGl gl = RecordFrame(*engine, Model(kGaussianModel));
    ASSERT_EQ(gl.ArrayDraws.size(), 1u);
    int marked = 0;
    for (std::size_t k = 0; k < gl.ArrayDraws[0].colours.size(); ++k) {
        const auto& colour = gl.ArrayDraws[0].colours[k];
        const auto& normal = gl.ArrayDraws[0].normals[k];
        ASSERT_TRUE(
            std::isfinite(normal[0]) && std::isfinite(normal[1]) && std::isfinite(normal[2]));
        marked += colour[0] == kDegenerateColour[0] && colour[1] == kDegenerateColour[1]
            && colour[2] == kDegenerateColour[2];
    }
    EXPECT_GT(marked, 0);
}

// Zebra: the stripes texture, sphere-map coordinates from the exact normals,
// unlit, and every state it changes set back.
TEST(AnalysisModels, ZebraDrawsTheStripeTextureWithSphereMapCoordinates)
{
    auto engine = ShapedEngine(Shape::kSaddle, kBSpline);
    const RecordingGl gl = RecordFrame(*engine, Model(kZebraModel));
    ASSERT_EQ(gl.ArrayDraws.size(), 1u);
    EXPECT_TRUE(gl.ArrayDraws[0].colours.empty());
    EXPECT_EQ(gl.ArrayDraws[0].normals.size(), gl.ArrayDraws[0].vertices.size());
    ASSERT_EQ(gl.Texture1D.size(), 3u * kZebraTexels);
    int edges = 0;
    for (int k = 1; k < kZebraTexels; ++k)
        edges += gl.Texture1D[3 * k] != gl.Texture1D[3 * (k - 1)];
    EXPECT_EQ(edges, 2 * kZebraStripes - 1);
    const auto has = [&](const char* name, std::vector<double> args) {
        return std::any_of(gl.Calls.begin(), gl.Calls.end(),
            [&](const GlCall& call) { return call.name == name && call.args == args; });
    };
    EXPECT_TRUE(has("TexGeni", { GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP }));
    EXPECT_TRUE(has("Enable", { GL_TEXTURE_1D }));
    EXPECT_TRUE(has("Disable", { GL_TEXTURE_1D }));
    EXPECT_TRUE(has("Disable", { GL_TEXTURE_GEN_S }));
    EXPECT_EQ(gl.CountCalls("PushMatrix"), 0); // no colour bar
}

// "Show span joints": one polyline per interior joint over any model; the
// Coons patch shows its four borders, the Bezier patch none.
TEST(AnalysisModels, JointLinesFollowTheKind)
{
    const struct {
        SurfaceKind kind;
        int lines;
    } cases[] = { { kCardinal, 8 }, { kBetaSpline, 8 }, { kBSpline, 4 }, { kCoons, 4 },
        { kBezier, 0 }, { kTriangularBezier, 0 } };
    for (const auto& c : cases) {
        for (SurfaceModel model : { kDottedModel, kSolidModel, kZebraModel }) {
            auto engine = ShapedEngine(Shape::kSaddle, c.kind);
            DisplayOptions options = Model(model);
            options.ShowJoints = true;
            const RecordingGl gl = RecordFrame(*engine, options);
            // Each line runs over the 36 samples of the other direction.
            EXPECT_EQ(gl.CountVertices(GL_LINES), c.lines * 35 * 2)
                << SurfaceKindName(c.kind) << " " << ModelTraits(model).name;
            EXPECT_EQ(gl.CountCalls("LineWidth"), c.lines > 0 ? 2 : 0);
        }
    }
}

// The headlight stands at the eye: light 1 placed at the origin with an
// identity model-view, the matrix kept.
TEST(AnalysisModels, HeadlightIsPlacedAtTheEye)
{
    auto engine = ShapedEngine(Shape::kDome);
    DisplayOptions options = Model(kSolidModel);
    options.Headlight = true;
    RecordingGl gl;
    gl.Rotated(30, 1, 0, 0);
    const RecordingGl::Matrix before = gl.ModelView();
    Scene scene(*engine, gl, [] {});
    scene.Options = options;
    scene.DrawScene();
    const std::vector<std::string> names = gl.CallNames();
    const auto light = std::find_if(gl.Calls.begin(), gl.Calls.end(),
        [](const GlCall& call) { return call.name == "Lightfv" && call.args[1] == GL_POSITION; });
    ASSERT_NE(light, gl.Calls.end());
    EXPECT_EQ(light->args, (std::vector<double> { GL_LIGHT1, GL_POSITION, 0, 0, 0, 1 }));
    EXPECT_EQ((light - 1)->name, "LoadIdentity");
    EXPECT_EQ((light + 1)->name, "PopMatrix");
    EXPECT_EQ(gl.ModelView(), before);
    EXPECT_EQ(gl.CountCalls("GetDoublev"), 0);
}

// ----------------------------------------------------------- real pixels

// Picture of the frame, or skip where no OpenGL is to be had.
std::variant<FramePicture, std::string> Render(SurfaceEngine& engine, SurfaceModel model)
{
    FrameRequest request;
    request.Options = Model(model);
    request.Width = 240;
    request.Height = 188;
    return RenderOffscreenFrame(engine, request);
}

TEST(AnalysisPixels, SaddleIsBlueAndDomeRedInGaussian)
{
    for (Shape shape : { Shape::kDome, Shape::kSaddle }) {
        auto engine = ShapedEngine(shape);
        const auto rendered = Render(*engine, kGaussianModel);
        if (const auto* reason = std::get_if<std::string>(&rendered))
            GTEST_SKIP() << "No OpenGL here: " << *reason;
        const FramePicture& frame = std::get<FramePicture>(rendered);
        const Picture picture(frame.Width, frame.Height, frame.Rgba);
        // The middle of the view shows the middle of the surface.
        int red = 0;
        int blue = 0;
        for (int y = frame.Height / 2 - 10; y <= frame.Height / 2 + 10; ++y) {
            for (int x = frame.Width / 2 - 10; x <= frame.Width / 2 + 10; ++x) {
                const Rgba p = picture.At(x, y);
                red += p.r > p.b + 40;
                blue += p.b > p.r + 40;
            }
        }
        if (shape == Shape::kDome) {
            EXPECT_GT(red, 400);
            EXPECT_EQ(blue, 0);
        } else {
            EXPECT_GT(blue, 400);
            EXPECT_EQ(red, 0);
        }
    }
}

} // namespace

} // namespace surfaces
