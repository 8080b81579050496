#include "render/gl_view.h"
#include "support/fake_window_system.h"
#include "support/recording_gl.h"

#include <gtest/gtest.h>

namespace surfaces {

namespace {

using Strings = std::vector<std::string>;

int panel = 0; // stands for the view panel's window

ShownMessage CreateError(const std::string& text)
{
    return { text, "ERROR", MessageIcon::Exclamation };
}

ShownMessage ShutdownError(const std::string& text)
{
    return { text, "SHUTDOWN ERROR", MessageIcon::Information };
}

struct CreationFailure {
    FakeWindowSystem::Step step;
    bool deleteContextFails;
    Strings expectedCalls;
    std::vector<ShownMessage> expectedMessages;
};

class GlViewCreationFailure : public testing::TestWithParam<CreationFailure> { };

TEST_P(GlViewCreationFailure, ReleasesWhatItHadThenNamesTheStep)
{
    // Given a window system failing at one step
    const CreationFailure& c = GetParam();
    FakeWindowSystem windows;
    windows.failAt = c.step;
    windows.deleteContextFails = c.deleteContextFails;
    RecordingGl gl;
    GlView view(windows, gl);
    MessageCapture messages;

    // When the context is created
    const bool created = view.CreateGLContext(&panel);

    // Then the acquired handles are released before the step's box shows
    EXPECT_FALSE(created);
    EXPECT_EQ(windows.calls, c.expectedCalls);
    EXPECT_EQ(messages.shown, c.expectedMessages);
    EXPECT_EQ(view.ViewRC, nullptr);
    EXPECT_EQ(view.ViewDC, nullptr);
    EXPECT_EQ(view.ViewWnd, &panel);
    EXPECT_TRUE(gl.Calls.empty());
}

const Strings kUpToDc = { "GetDC" };
const Strings kUpToSet = { "GetDC", "ChoosePixelFormat", "SetPixelFormat" };
const Strings kReleaseAll = { "MakeCurrent(null)", "DeleteContext", "ReleaseDC" };

Strings Concat(Strings a, const Strings& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

INSTANTIATE_TEST_SUITE_P(EachStep, GlViewCreationFailure,
    testing::Values(CreationFailure { FakeWindowSystem::GetDc, false, kUpToDc,
                        { CreateError("Can't Create A GL Device Context.") } },
        CreationFailure { FakeWindowSystem::ChooseFormat, false,
            { "GetDC", "ChoosePixelFormat", "ReleaseDC" },
            { CreateError("Can't Find A Suitable PixelFormat.") } },
        CreationFailure { FakeWindowSystem::SetFormat, false, Concat(kUpToSet, { "ReleaseDC" }),
            { CreateError("Can't Set The PixelFormat.") } },
        CreationFailure { FakeWindowSystem::CreateRc, false,
            Concat(kUpToSet, { "CreateContext", "ReleaseDC" }),
            { CreateError("Can't Create A GL Rendering Context.") } },
        CreationFailure { FakeWindowSystem::MakeRcCurrent, false,
            Concat(Concat(kUpToSet, { "CreateContext", "MakeCurrent" }), kReleaseAll),
            { CreateError("Can't Activate The GL Rendering Context.") } },
        // A release message comes before the creation message.
        CreationFailure { FakeWindowSystem::MakeRcCurrent, true,
            Concat(Concat(kUpToSet, { "CreateContext", "MakeCurrent" }), kReleaseAll),
            { ShutdownError("Release Rendering Context Failed."),
                CreateError("Can't Activate The GL Rendering Context.") } }));

TEST(GlView, CreatesTheContextAndSetsTheFixedStateInOrder)
{
    // Given a window system where every step succeeds
    FakeWindowSystem windows;
    RecordingGl gl;
    GlView view(windows, gl);
    MessageCapture messages;

    // When the context is created
    ASSERT_TRUE(view.CreateGLContext(&panel));

    // Then the view holds both handles, asked for the view's format, and GL
    // got exactly the fixed state in its order
    EXPECT_NE(view.ViewDC, nullptr);
    EXPECT_NE(view.ViewRC, nullptr);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(windows.lastRequest.doubleBuffer);
    EXPECT_TRUE(windows.lastRequest.rgba);
    EXPECT_EQ(windows.lastRequest.colorBits, 16);
    EXPECT_EQ(windows.lastRequest.alphaBits, 1);
    EXPECT_EQ(windows.lastRequest.depthBits, 16);

    const float f01 = 0.1f;
    const std::vector<GlCall> expected = {
        { "ShadeModel", { GL_SMOOTH } },
        { "ClearColor", { f01, f01, f01, 0.0 } },
        { "ClearDepth", { 1.0 } },
        { "Enable", { GL_DEPTH_TEST } },
        { "BlendFunc", { GL_SRC_ALPHA, GL_DST_ALPHA } },
        { "Disable", { GL_ALPHA_TEST } },
        { "Enable", { GL_COLOR_MATERIAL } },
        { "LightModelf", { GL_LIGHT_MODEL_TWO_SIDE, 1.0 } },
        { "Lightfv", { GL_LIGHT1, GL_AMBIENT, 0.2f, 0.2f, 0.2f, 1.0 } },
        { "Lightfv", { GL_LIGHT1, GL_DIFFUSE, 0.6f, 0.6f, 0.6f, 1.0 } },
        { "Lightfv", { GL_LIGHT1, GL_SPECULAR, 0.2f, 0.2f, 0.2f, 1.0 } },
        { "Enable", { GL_LINE_SMOOTH } },
        { "LineStipple", { 4, 0xAAAA } },
        { "Enable", { GL_NORMALIZE } },
        { "PolygonMode", { GL_FRONT_AND_BACK, GL_POINT } },
        { "DepthFunc", { GL_LEQUAL } },
        { "Hint", { GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST } },
    };
    ASSERT_EQ(gl.Calls.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(gl.Calls[i].name, expected[i].name) << "call " << i;
        EXPECT_EQ(gl.Calls[i].args, expected[i].args) << "call " << i;
    }
}

TEST(GlView, ReleasesOnceAndNothingWithoutHandles)
{
    // Given a view with a context
    FakeWindowSystem windows;
    RecordingGl gl;
    GlView view(windows, gl);
    MessageCapture messages;
    ASSERT_TRUE(view.CreateGLContext(&panel));
    windows.calls.clear();

    // When it is released twice
    view.ReleaseGLContext();
    view.ReleaseGLContext();

    // Then the handles went back once, silently, and the window is kept
    EXPECT_EQ(windows.calls, kReleaseAll);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(view.ViewRC, nullptr);
    EXPECT_EQ(view.ViewDC, nullptr);
    EXPECT_EQ(view.ViewWnd, &panel);
}

TEST(GlView, ReportsEveryFailedReleaseStepAndGoesOn)
{
    // Given a view whose three release steps all fail
    FakeWindowSystem windows;
    RecordingGl gl;
    GlView view(windows, gl);
    MessageCapture messages;
    ASSERT_TRUE(view.CreateGLContext(&panel));
    windows.releaseCurrentFails = windows.deleteContextFails = windows.releaseDcFails = true;

    // When it is released
    view.ReleaseGLContext();

    // Then each failure has its box, in order, and the handles are cleared
    EXPECT_EQ(messages.shown,
        (std::vector<ShownMessage> {
            ShutdownError("Release Of DC And RC Failed."),
            ShutdownError("Release Rendering Context Failed."),
            ShutdownError("Release Device Context Failed."),
        }));
    EXPECT_EQ(view.ViewRC, nullptr);
    EXPECT_EQ(view.ViewDC, nullptr);
}

struct Resize {
    int width, height;
    int viewportHeight;
    double aspect;
};

class GlViewResize : public testing::TestWithParam<Resize> { };

TEST_P(GlViewResize, SetsViewportPerspectiveAndResetsTheModelView)
{
    // Given a view turned and zoomed, with the projection selected
    const Resize& c = GetParam();
    FakeWindowSystem windows;
    RecordingGl gl;
    GlView view(windows, gl);
    view.Turn(30, 20);
    view.Zoom(3);
    gl.MatrixMode(GL_PROJECTION);
    gl.Reset();

    // When the view is resized
    view.ResizeView(c.width, c.height);

    // Then the viewport and the perspective follow the size, and the
    // model-view is exactly the translation by -4 along z, selected
    const std::vector<GlCall> expected = {
        { "Viewport", { 0, 0, double(c.width), double(c.viewportHeight) } },
        { "MatrixMode", { GL_PROJECTION } },
        { "LoadIdentity", {} },
        { "Perspective", { 45.0, c.aspect, 0.10000000149011612, 200.0 } },
        { "MatrixMode", { GL_MODELVIEW } },
        { "LoadIdentity", {} },
        { "Translatef", { 0, 0, -4 } },
    };
    ASSERT_EQ(gl.Calls.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(gl.Calls[i].name, expected[i].name) << "call " << i;
        EXPECT_EQ(gl.Calls[i].args, expected[i].args) << "call " << i;
    }
    RecordingGl::Matrix translation = RecordingGl::Identity();
    translation[14] = -4;
    EXPECT_EQ(gl.ModelView(), translation);
    EXPECT_EQ(gl.CurrentMatrixMode(), GLenum(GL_MODELVIEW));
    EXPECT_TRUE(windows.calls.empty());

    // and the start state loads these matrices bit for bit
    const RecordingGl::Matrix projection = gl.Projection();
    view.LoadViewMatrices();
    EXPECT_EQ(gl.Projection(), projection);
    EXPECT_EQ(gl.ModelView(), translation);
    EXPECT_EQ(gl.CurrentMatrixMode(), GLenum(GL_MODELVIEW));
}

INSTANTIATE_TEST_SUITE_P(Sizes, GlViewResize,
    testing::Values(Resize { 640, 480, 480, 640.0 / 480.0 }, Resize { 501, 3, 3, 501.0 / 3.0 },
        Resize { 300, 0, 1, 300.0 }));

TEST(GlView, SwapsOnlyWithADeviceContext)
{
    FakeWindowSystem windows;
    RecordingGl gl;
    GlView view(windows, gl);
    MessageCapture messages;

    view.SwapBuffers();
    EXPECT_TRUE(windows.calls.empty());

    ASSERT_TRUE(view.CreateGLContext(&panel));
    windows.calls.clear();
    view.SwapBuffers();
    EXPECT_EQ(windows.calls, Strings { "SwapBuffers" });
}

} // namespace

} // namespace surfaces
