#include "frame_pixels.h"
#include "render/analysis_models.h"
#include "render/drawing_models.h"
#include "render/offscreen_frame.h"
#include "render/scene.h"
#include "support/recording_gl.h"
#include "surfaces/curvature.h"
#include "surfaces/surface_kinds.h"
#include "surfaces/surface_partials.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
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

// --------------------------------------------- zebra stripes across a span joint
//
// Where two pieces meet with the same tangent plane but not the same
// curvature (the Cardinal spline), the stripes stay continuous but their
// spacing changes at once: the normal turns at a different rate on the two
// sides. On the B-spline (C2) the rate runs on. The test measures that rate
// on both sides of one joint from the picture alone, and compares.
//
// Why the measure is reliable:
// - The sheet's heights vary along x only, so the stripes run along y,
//   parallel to the joint, and every scan row shows the same profile; the
//   rows are averaged and the edges (grey 127.5) found to a fraction of a
//   pixel between the two pixels on either side.
// - The view looks straight down an orthographic projection from far away
//   (eye at 100 units), so the sphere map sees one eye direction, -z, and
//   gives s = (1 + n_x) / 2: an edge between stripes k - 1 and k (s = k / 16
//   for 8 dark stripes) is where the slope dz/dx is the known value
//   -n / sqrt(1 - n^2), n = k / 8 - 1. The small change of eye direction over
//   the view is smooth in x, so it cannot make or hide a break.
// - The schemes are affine combinations of the net, so adding shear * x to
//   the heights adds shear to the slope and changes nothing else (joint,
//   curvature). Frames at four shears put the edges at four interleaved sets
//   of slope levels: four times the samples of dz/dx(x), and no edge near the
//   joint, which labels the edges without doubt (checked by their colours).
// - The net's x positions are the Greville abscissae of the B-spline's
//   clamped knots, so its x is linear in u and dz/dx is exactly a quadratic
//   in x on each side of its knot: a one-sided quadratic fit (both sides
//   sharing the value at the joint, as G1 requires) gives the one-sided
//   second derivatives without model error, and they agree. The Cardinal
//   joint (net row 2) lies at the same x, and the heights make its second
//   derivative jump by a factor of about 2.6 there; its x is not linear in u,
//   so its fit is only close, against a margin of 2.5 to 1.3.
// - The frame shows 0.8 units across 600 pixels, with the joint in the
//   middle and the fits over 0.3 units on each side: 12 to 28 slope samples
//   per side, many pixels apart.
constexpr double kSheetX[6] = { -1, -7.0 / 9, -1.0 / 3, 1.0 / 3, 7.0 / 9, 1 };
constexpr double kSheetHeights[6] = { 0.8, -0.3, -0.6, -0.15, -0.05, -0.5 };
constexpr double kJointX = -1.0 / 3;
constexpr double kViewHalfWidth = 0.4;
// The stripe the joint lies in: 16 s in (kJointStripe, kJointStripe + 1).
constexpr int kJointStripe = 7;
constexpr double kFitHalfWidth = 0.3;
constexpr int kShearFrames = 4;

std::unique_ptr<SurfaceEngine> SheetEngine(SurfaceKind kind, double shear)
{
    auto engine = std::make_unique<SurfaceEngine>();
    engine->Density = 99;
    engine->SeedRandom(5);
    engine->CreateNet(6, 6);
    for (int i = 0; i < 6; ++i) {
        for (int j = 0; j < 6; ++j) {
            engine->Net[i][j].x = kSheetX[i];
            engine->Net[i][j].z = kSheetHeights[i] + shear * kSheetX[i];
        }
    }
    engine->SurfKind = kind;
    engine->Recalc = true;
    return engine;
}

// The slope dz/dx where the sphere map gives the stripe edge s = k / 16.
double EdgeSlope(int k)
{
    const double n = 2.0 * k / (2 * kZebraStripes) - 1;
    return -n / std::sqrt(1 - n * n);
}

// The sheet's joint at x = kJointX: its parameter u, its slope and its
// one-sided second derivatives d2z/dx2 (before, after) from the exact
// derivatives.
struct SheetJoint {
    double u = 0;
    double slope = 0;
    double before = 0;
    double after = 0;
};

SheetJoint ExactJoint(const SurfaceEngine& engine)
{
    const std::unique_ptr<PartialsForm> form = MakePartialsForm(engine, engine.SurfKind);
    SheetJoint joint;
    joint.u = -1;
    for (double u : form->JointsU)
        if (std::fabs(form->At(u, 0.5).S.x - kJointX) < 1e-9)
            joint.u = u;
    const auto second = [&](JointSide side) {
        const SurfacePartials p = form->At(joint.u, 0.5, side);
        return (p.Suu.z * p.Su.x - p.Su.z * p.Suu.x) / std::pow(p.Su.x, 3);
    };
    if (joint.u >= 0) {
        const SurfacePartials p = form->At(joint.u, 0.5);
        joint.slope = p.Su.z / p.Su.x;
        joint.before = second(JointSide::kBefore);
        joint.after = second(JointSide::kAfter);
    }
    return joint;
}

FrameRequest SheetRequest()
{
    FrameRequest request;
    request.Options = Model(kZebraModel);
    request.Width = 600;
    request.Height = 470;
    const double l = kJointX - kViewHalfWidth, r = kJointX + kViewHalfWidth;
    const double t = kViewHalfWidth * request.Height / request.Width, b = -t;
    const double n = 90, f = 110;
    request.Projection = std::array<GLdouble, 16> { 2 / (r - l), 0, 0, 0, 0, 2 / (t - b), 0, 0, 0,
        0, -2 / (f - n), 0, -(r + l) / (r - l), -(t + b) / (t - b), -(f + n) / (f - n), 1 };
    request.ModelView
        = std::array<GLdouble, 16> { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -100, 1 };
    return request;
}

struct SlopeSample {
    double x;
    double slope;
};

// Adds to out the slope samples of one zebra frame within kFitHalfWidth of
// the joint: the edges of the averaged middle rows, at the model x that the
// orthographic matrices give a column, labelled outward from the joint,
// which lies in stripe kJointStripe: the first edge left of it is
// kJointStripe + 1, the first right of it kJointStripe (s falls with x where
// the sheet bends upwards). Returns an empty text, or the reason when an edge's colours do
// not match its label.
std::string ReadSlopes(const FramePicture& frame, double shear, std::vector<SlopeSample>& out)
{
    const Picture picture(frame.Width, frame.Height, frame.Rgba);
    std::vector<double> grey(frame.Width, 0.0);
    int rows = 0;
    for (int y = frame.Height / 4; y <= 3 * frame.Height / 4; y += 4, ++rows)
        for (int x = 0; x < frame.Width; ++x)
            grey[x] += picture.At(x, y).r;
    for (double& g : grey)
        g /= rows;
    const double pixel = 2 * kViewHalfWidth / frame.Width;
    const auto modelX
        = [&](double column) { return kJointX - kViewHalfWidth + (column + 0.5) * pixel; };
    struct Edge {
        double x;
        bool darkBefore;
    };
    std::vector<Edge> left, right;
    for (int c = 0; c + 1 < frame.Width; ++c) {
        const bool dark = grey[c] < 127.5;
        if (dark == (grey[c + 1] < 127.5))
            continue;
        const double x = modelX(c + (127.5 - grey[c]) / (grey[c + 1] - grey[c]));
        (x < kJointX ? left : right).push_back({ x, dark });
    }
    std::reverse(left.begin(), left.end());
    for (int side = 0; side < 2; ++side) {
        const std::vector<Edge>& edges = side == 0 ? left : right;
        for (std::size_t e = 0; e < edges.size(); ++e) {
            const int k = side == 0 ? kJointStripe + 1 + static_cast<int>(e)
                                    : kJointStripe - static_cast<int>(e);
            // The smaller-x side shows stripe k (16 s in (k, k + 1)); the odd
            // stripes are the dark ones.
            if (edges[e].darkBefore != (k % 2 == 1)) {
                std::ostringstream reason;
                reason << "edge at x = " << edges[e].x << " has the colours of another stripe";
                return reason.str();
            }
            if (std::fabs(edges[e].x - kJointX) <= kFitHalfWidth)
                out.push_back({ edges[e].x, EdgeSlope(k) - shear });
        }
    }
    return {};
}

// The one-sided second derivatives at the joint (before, after) of a fit of
// the slope samples: slope = a + b t + c t^2 on either side of t = x -
// kJointX, a shared (the slope is continuous), by least squares.
std::array<double, 2> OneSidedSecondDerivatives(const std::vector<SlopeSample>& samples)
{
    constexpr int n = 5; // a, b before, c before, b after, c after
    double m[n][n + 1] = {};
    for (const SlopeSample& s : samples) {
        const double t = s.x - kJointX;
        const double row[n]
            = { 1, t < 0 ? t : 0, t < 0 ? t * t : 0, t < 0 ? 0 : t, t < 0 ? 0 : t * t };
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j)
                m[i][j] += row[i] * row[j];
            m[i][n] += row[i] * s.slope;
        }
    }
    for (int c = 0; c < n; ++c) {
        int pivot = c;
        for (int r = c + 1; r < n; ++r)
            if (std::fabs(m[r][c]) > std::fabs(m[pivot][c]))
                pivot = r;
        std::swap(m[c], m[pivot]);
        for (int r = 0; r < n; ++r) {
            if (r == c || m[c][c] == 0)
                continue;
            const double f = m[r][c] / m[c][c];
            for (int k = c; k <= n; ++k)
                m[r][k] -= f * m[c][k];
        }
    }
    return { m[1][n] / m[1][1], m[3][n] / m[3][3] };
}

TEST(AnalysisPixels, ZebraStripesBreakAtACardinalJointButNotAtABSplineKnot)
{
    for (SurfaceKind kind : { kCardinal, kBSpline }) {
        const SheetJoint joint = ExactJoint(*SheetEngine(kind, 0));
        ASSERT_GE(joint.u, 0) << "no joint at x = -1/3 for " << SurfaceKindName(kind);
        std::vector<SlopeSample> samples;
        for (int frame = 0; frame < kShearFrames; ++frame) {
            // The shear sets the slope at the joint so that its phase 16 s is
            // kJointStripe + (frame + 0.5) / kShearFrames.
            const double phase = kJointStripe + (frame + 0.5) / kShearFrames;
            const double n = phase / kZebraStripes - 1;
            const double shear = -n / std::sqrt(1 - n * n) - joint.slope;
            auto engine = SheetEngine(kind, shear);
            const auto rendered = RenderOffscreenFrame(*engine, SheetRequest());
            if (const auto* reason = std::get_if<std::string>(&rendered))
                GTEST_SKIP() << "No OpenGL here: " << *reason;
            const std::string failure
                = ReadSlopes(std::get<FramePicture>(rendered), shear, samples);
            ASSERT_EQ(failure, "") << SurfaceKindName(kind) << " frame " << frame;
        }
        const int before = static_cast<int>(std::count_if(
            samples.begin(), samples.end(), [](const SlopeSample& s) { return s.x < kJointX; }));
        const int after = static_cast<int>(samples.size()) - before;
        const std::array<double, 2> second = OneSidedSecondDerivatives(samples);
        const double ratio = std::max(second[0], second[1]) / std::min(second[0], second[1]);
        std::ostringstream measured;
        measured << SurfaceKindName(kind) << ": d2z/dx2 " << second[0] << " | " << second[1]
                 << " from " << before << " | " << after << " samples, ratio " << ratio
                 << " (exact " << joint.before << " | " << joint.after << ")";
        ASSERT_GE(before, 10) << measured.str();
        ASSERT_GE(after, 10) << measured.str();
        ASSERT_GT(std::min(second[0], second[1]), 0) << measured.str();
        if (kind == kCardinal)
            EXPECT_GT(ratio, 1.3) << measured.str();
        else
            EXPECT_LT(ratio, 1.1) << measured.str();
    }
}

} // namespace

} // namespace surfaces
