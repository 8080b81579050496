#include "frame_pixels.h"
#include "render/egl_offscreen.h"
#include "render/gl_view.h"
#include "render/scene.h"
#include "render/system_gl.h"
#include "support/fake_window_system.h"
#include "support/recording_gl.h"

#include <array>
#include <gtest/gtest.h>

namespace surfaces {

namespace {

using frame_pixels::Picture;
using frame_pixels::Rgba;

constexpr int kWidth = 200;
constexpr int kHeight = 150;

class EglRender : public testing::TestWithParam<EglOffscreen::Target> { };

TEST_P(EglRender, BezierFrameShowsYellowWhereTheSurfaceProjects)
{
    // Given a real GL context without a window, set up like the view
    EglOffscreen target;
    if (!target.Create(kWidth, kHeight, GetParam()))
        GTEST_SKIP() << "No OpenGL through EGL here: " << target.Error();
    SystemGl gl;
    gl.SetContextCurrent(true);
    FakeWindowSystem windows;
    GlView view(windows, gl);
    view.SetupGLState();
    view.ResizeView(kWidth, kHeight);
    gl.Enable(GL_LIGHTING);
    gl.Enable(GL_LIGHT1);

    // And the default net with the Bezier surface due
    SurfaceEngine surface;
    surface.Density = 36;
    surface.SeedRandom(20240501u);
    surface.CreateNet(6, 6);
    surface.SurfKind = kBezier;
    surface.Recalc = true;
    Scene scene(surface, gl, [] {});
    scene.Options.ShowVertices = false;

    // When one frame is drawn and read back
    scene.DrawScene();
    const Picture picture(kWidth, kHeight, target.ReadPixels());
    gl.SetContextCurrent(false);

    // Then the samples' projections are yellow
    RecordingGl matrices;
    GlView(windows, matrices).ResizeView(kWidth, kHeight);
    const int last = surface.SampRows - 1;
    for (auto [i, j] :
        { std::array { 0, 0 }, { 0, last }, { last, 0 }, { last, last }, { last / 2, last / 2 } }) {
        const auto [x, y] = frame_pixels::Project(matrices, surface.Samp[i][j], kWidth, kHeight);
        EXPECT_TRUE(picture.YellowNear(x, y))
            << "sample " << i << "," << j << " at " << x << "," << y;
    }
    // And the corners of the picture hold the clear colour, 0.1 grey
    for (auto [x, y] : { std::array { 0, 0 }, { kWidth - 1, 0 }, { 0, kHeight - 1 },
             { kWidth - 1, kHeight - 1 } }) {
        const Rgba p = picture.At(x, y);
        EXPECT_NEAR(p.r, 25.5, 1) << x << "," << y;
        EXPECT_NEAR(p.g, 25.5, 1) << x << "," << y;
        EXPECT_NEAR(p.b, 25.5, 1) << x << "," << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, EglRender,
    testing::Values(EglOffscreen::Target::Pbuffer, EglOffscreen::Target::Framebuffer),
    [](const auto& info) {
        return info.param == EglOffscreen::Target::Pbuffer ? "Pbuffer" : "Framebuffer";
    });

} // namespace

} // namespace surfaces
