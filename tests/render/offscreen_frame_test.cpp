#include "frame_pixels.h"
#include "render/egl_offscreen.h"
#include "render/offscreen_frame.h"
#include "render/system_gl.h"
#include "support/recording_gl.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace surfaces {

namespace {

using frame_pixels::Picture;

// The matrices come from a handful of float and double operations on values
// of order one.
constexpr double kMatrixTolerance = 1e-6;

std::unique_ptr<SurfaceEngine> DueSurface(SurfaceKind kind)
{
    auto surface = std::make_unique<SurfaceEngine>();
    surface->Density = 36;
    surface->SeedRandom(20240501u);
    surface->CreateNet(6, 6);
    surface->SurfKind = kind;
    surface->Recalc = true;
    return surface;
}

struct RotationCase {
    double rotateX;
    double rotateY;
    int column; // of the model-view matrix: the image of x, y or z
    std::array<double, 3> image; // its rotation part after the turn
};

class FrameRotation : public testing::TestWithParam<RotationCase> { };

TEST_P(FrameRotation, TurnsTheModelAboutTheScreenAxes)
{
    // Given a frame request with a turn
    const RotationCase& c = GetParam();
    FrameRequest request;
    request.RotateX = c.rotateX;
    request.RotateY = c.rotateY;
    auto surface = DueSurface(kBezier);
    RecordingGl gl;

    // When the frame is drawn
    DrawFrame(gl, *surface, request);

    // Then the model axis has turned as a drag would turn it, still 4 units
    // in front of the eye
    const auto& m = gl.ModelView();
    for (int r = 0; r < 3; ++r)
        EXPECT_NEAR(m[c.column * 4 + r], c.image[r], kMatrixTolerance) << "row " << r;
    EXPECT_NEAR(m[14], -4.0, kMatrixTolerance);
}

INSTANTIATE_TEST_SUITE_P(Turns, FrameRotation,
    testing::Values(RotationCase { 0, 0, 0, { 1, 0, 0 } }, // no turn
        RotationCase { 0, 90, 0, { 0, 0, -1 } }, // x turns away about the vertical
        RotationCase { 90, 0, 1, { 0, 0, 1 } }, // y tips towards the eye
        RotationCase { 90, 90, 2, { 0, -1, 0 } })); // vertical first, then horizontal

TEST(DrawFrame, SetsUpTheViewersStateShadingAndSizeAndDrawsOneFrame)
{
    for (const bool flat : { false, true }) {
        // Given a request for a 300 x 200 solid picture, turned
        FrameRequest request;
        request.Width = 300;
        request.Height = 200;
        request.Options.Model = kSolidModel;
        request.Options.FlatShading = flat;
        request.RotateX = -30;
        auto surface = DueSurface(kCoons);
        RecordingGl gl;

        // When the frame is drawn
        DrawFrame(gl, *surface, request);

        // Then lighting and light 1 are on, the shade model follows the
        // shading, the viewport has the size and one frame is drawn from one
        // evaluation
        const auto calls = gl.Calls;
        const auto has = [&](const std::string& name, std::vector<double> args) {
            return std::any_of(calls.begin(), calls.end(),
                [&](const GlCall& c) { return c.name == name && c.args == args; });
        };
        EXPECT_TRUE(has("Enable", { GL_LIGHTING }));
        EXPECT_TRUE(has("Enable", { GL_LIGHT1 }));
        EXPECT_EQ(has("ShadeModel", { GL_FLAT }), flat);
        EXPECT_TRUE(has("Viewport", { 0, 0, 300, 200 }));
        EXPECT_EQ(gl.CountCalls("Clear"), 1);
        EXPECT_EQ(gl.CountVertices(GL_QUADS), 4 * 1225);
        EXPECT_FALSE(surface->Recalc);

        // And the control points, drawn before the frame places its light,
        // are lit by the same light as the surface, as on screen after any
        // redraw
        std::vector<std::vector<double>> positions;
        std::size_t firstPoints = calls.size();
        for (std::size_t k = 0; k < calls.size(); ++k) {
            if (calls[k].name == "Lightfv" && calls[k].args[1] == GL_POSITION)
                positions.push_back(calls[k].args);
            if (calls[k].name == "Begin" && calls[k].args[0] == GL_POINTS
                && firstPoints == calls.size()) {
                firstPoints = k;
                EXPECT_EQ(positions.size(), 1u);
            }
        }
        ASSERT_EQ(positions.size(), 2u);
        EXPECT_EQ(positions[0], positions[1]);
        EXPECT_LT(firstPoints, calls.size());
    }
}

TEST(DrawFrame, ShowsGivenMatricesAsTheyAre)
{
    // Given the matrices of a turned and zoomed view
    RecordingGl view;
    view.MatrixMode(GL_PROJECTION);
    view.Perspective(45.0, 1.5, 0.1, 200.0);
    view.Scaled(1, 1, 0.8);
    view.MatrixMode(GL_MODELVIEW);
    view.Translatef(0, 0, -4);
    view.Rotated(33, 0.2, 1, 0.1);
    FrameRequest request;
    request.ModelView = view.ModelView();
    request.Projection = view.Projection();
    auto surface = DueSurface(kBSpline);
    RecordingGl gl;

    // When the frame is drawn
    DrawFrame(gl, *surface, request);

    // Then it is drawn under exactly those matrices
    EXPECT_EQ(gl.ModelView(), view.ModelView());
    EXPECT_EQ(gl.Projection(), view.Projection());
}

// A real render, or a skip naming why there is no OpenGL here.
class OffscreenRender : public testing::Test {
protected:
    std::optional<Picture> Render(SurfaceKind kind, const FrameRequest& request)
    {
        auto surface = DueSurface(kind);
        auto result = RenderOffscreenFrame(*surface, request);
        if (const std::string* error = std::get_if<std::string>(&result)) {
            skipReason = *error;
            return std::nullopt;
        }
        FramePicture& picture = std::get<FramePicture>(result);
        return Picture(picture.Width, picture.Height, std::move(picture.Rgba));
    }

    std::string skipReason;
};

TEST_F(OffscreenRender, SolidSurfaceIsYellowWhereItsSamplesProject)
{
    // Given a solid, turned view of the Bezier surface
    FrameRequest request;
    request.Width = 240;
    request.Height = 188;
    request.Options.Model = kSolidModel;
    request.Options.ShowVertices = false;
    request.RotateX = -40;
    request.RotateY = 20;

    // When it is rendered
    const auto picture = Render(kBezier, request);
    if (!picture)
        GTEST_SKIP() << skipReason;

    // Then the samples' projections are lit yellow, and a good part of the
    // picture is surface
    RecordingGl matrices;
    auto surface = DueSurface(kBezier);
    DrawFrame(matrices, *surface, request);
    const int last = surface->SampRows - 1;
    for (auto [i, j] : { std::array { 3, 3 }, { 3, last - 3 }, { last - 3, 3 },
             { last - 3, last - 3 }, { last / 2, last / 2 } }) {
        const auto [x, y]
            = frame_pixels::Project(matrices, surface->Samp[i][j], request.Width, request.Height);
        EXPECT_TRUE(picture->YellowNear(x, y)) << "sample " << i << "," << j;
    }
    EXPECT_GT(picture->CountYellow(), request.Width * request.Height / 10);
}

TEST_F(OffscreenRender, FlatAndSmoothShadingGiveDifferentPixels)
{
    // Given the same solid view, shaded flat and smooth
    FrameRequest smooth;
    smooth.Width = 200;
    smooth.Height = 157;
    smooth.Options.Model = kSolidModel;
    smooth.RotateX = -50;
    FrameRequest flat = smooth;
    flat.Options.FlatShading = true;

    // When both are rendered
    const auto smoothPicture = Render(kCardinal, smooth);
    const auto flatPicture = Render(kCardinal, flat);
    if (!smoothPicture || !flatPicture)
        GTEST_SKIP() << skipReason;

    // Then both show the surface, and many of its pixels differ in shade
    // while the outline stays the same
    int differing = 0;
    for (int y = 0; y < smooth.Height; ++y)
        for (int x = 0; x < smooth.Width; ++x) {
            const auto a = smoothPicture->At(x, y);
            const auto b = flatPicture->At(x, y);
            differing += (a.r != b.r || a.g != b.g || a.b != b.b) ? 1 : 0;
        }
    const int surfacePixels = smoothPicture->CountYellow();
    EXPECT_GT(surfacePixels, smooth.Width * smooth.Height / 10);
    EXPECT_GT(differing, surfacePixels / 10);
    EXPECT_NEAR(flatPicture->CountYellow(), surfacePixels, surfacePixels / 20);
}

// The solid model's frame as it was drawn before it switched line smoothing
// off for its faces and took them from vertex arrays: smoothing stays on,
// and every face corner goes to GL as a glNormal3d and a glVertex3d.
class SmoothImmediateGl : public SystemGl {
public:
    void Disable(GLenum cap) override
    {
        if (cap != GL_LINE_SMOOTH)
            SystemGl::Disable(cap);
    }
    void EnableClientState(GLenum) override { }
    void DisableClientState(GLenum) override { }
    void VertexPointer(GLint, GLenum, GLsizei, const GLvoid* pointer) override
    {
        vertices_ = static_cast<const GLfloat*>(pointer);
    }
    void NormalPointer(GLenum, GLsizei, const GLvoid* pointer) override
    {
        normals_ = static_cast<const GLfloat*>(pointer);
    }
    void DrawArrays(GLenum mode, GLint first, GLsizei count) override
    {
        Begin(mode);
        for (GLint k = first; k < first + count; ++k) {
            Normal3d(normals_[3 * k], normals_[3 * k + 1], normals_[3 * k + 2]);
            Vertex3d(vertices_[3 * k], vertices_[3 * k + 1], vertices_[3 * k + 2]);
        }
        End();
    }

private:
    const GLfloat* vertices_ = nullptr;
    const GLfloat* normals_ = nullptr;
};

// The frame of surface drawn through gl into a fresh EGL target; none where
// EGL has no OpenGL.
std::optional<Picture> RenderThrough(
    SystemGl& gl, SurfaceKind kind, const FrameRequest& request, std::string& skipReason)
{
    EglOffscreen target;
    if (!target.Create(request.Width, request.Height) || !target.MakeCurrent()) {
        skipReason = "no OpenGL through EGL: " + target.Error();
        return std::nullopt;
    }
    auto surface = DueSurface(kind);
    gl.SetContextCurrent(true);
    DrawFrame(gl, *surface, request);
    std::vector<std::uint8_t> rgba = target.ReadPixels();
    gl.SetContextCurrent(false);
    target.ReleaseCurrent();
    return Picture(request.Width, request.Height, std::move(rgba));
}

// Where a line of the control polygon lies on the surface, its pixels are
// depth ties with the faces, which Mesa's rasteriser decides a little
// differently with and without line smoothing: a handful of pixels, each
// either line or surface.
constexpr int kPixelsPerDepthTie = 5000;

TEST(SolidWithoutLineSmoothing, LooksAsWithItWithinTwoLevels)
{
    struct Case {
        SurfaceKind kind;
        bool flat;
        bool polygon;
    };
    for (const Case c : { Case { kBezier, false, false }, Case { kTriangularBezier, true, false },
             Case { kCoons, true, true }, Case { kBSpline, false, false },
             Case { kBSpline, false, true } }) {
        // Given a turned solid view with the control points, and the polygon
        FrameRequest request;
        request.Width = 300;
        request.Height = 235;
        request.Options.Model = kSolidModel;
        request.Options.FlatShading = c.flat;
        request.Options.ShowPolygon = c.polygon;
        request.RotateX = -50;
        request.RotateY = 25;

        // When it is rendered as the viewer draws it, and as it was drawn
        // with line smoothing on throughout and the faces one by one
        std::string skipReason;
        SystemGl now;
        SmoothImmediateGl before;
        const auto picture = RenderThrough(now, c.kind, request, skipReason);
        const auto reference = RenderThrough(before, c.kind, request, skipReason);
        if (!picture || !reference)
            GTEST_SKIP() << skipReason;

        // Then no channel of any pixel differs by more than 2 of 255, but
        // for the few depth ties of a polygon on the surface
        int worst = 0;
        int beyond = 0;
        for (int y = 0; y < request.Height; ++y)
            for (int x = 0; x < request.Width; ++x) {
                const frame_pixels::Rgba a = picture->At(x, y);
                const frame_pixels::Rgba b = reference->At(x, y);
                const int most = std::max({ std::abs(a.r - b.r), std::abs(a.g - b.g),
                    std::abs(a.b - b.b), std::abs(a.a - b.a) });
                worst = std::max(worst, most);
                beyond += most > 2 ? 1 : 0;
            }
        if (c.polygon)
            EXPECT_LE(beyond, request.Width * request.Height / kPixelsPerDepthTie)
                << "kind " << c.kind;
        else
            EXPECT_LE(worst, 2) << "kind " << c.kind;
        EXPECT_GT(picture->CountYellow(), request.Width * request.Height / 10);
    }
}

} // namespace

} // namespace surfaces
