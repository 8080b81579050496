#include "fake_window_system.h"
#include "render/egl_offscreen.h"
#include "render/gl_view.h"
#include "render/recording_gl.h"
#include "render/scene.h"
#include "render/system_gl.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

constexpr int kWidth = 200;
constexpr int kHeight = 150;

struct Rgba {
    int r, g, b, a;
};

class Picture {
public:
    explicit Picture(std::vector<std::uint8_t> bytes)
        : bytes_(std::move(bytes))
    {
    }

    // Column x, row y from the top.
    Rgba At(int x, int y) const
    {
        const std::size_t i = (static_cast<std::size_t>(y) * kWidth + x) * 4;
        return { bytes_[i], bytes_[i + 1], bytes_[i + 2], bytes_[i + 3] };
    }

    // A lit yellow: red and green alike and clearly above the background, no
    // blue (the material has no specular part).
    static bool IsYellow(const Rgba& p)
    {
        return p.r > 60 && p.g > 60 && std::abs(p.r - p.g) <= 2 && p.b <= 2;
    }

    bool YellowNear(int x, int y) const
    {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (IsYellow(At(x + dx, y + dy)))
                    return true;
        return false;
    }

private:
    std::vector<std::uint8_t> bytes_;
};

// Window position (column, row from the top) of a point under the matrices.
std::array<int, 2> Project(const RecordingGl& matrices, const Point3& p)
{
    const auto& mv = matrices.ModelView();
    const auto& pr = matrices.Projection();
    const double object[4] = { p.x, p.y, p.z, 1.0 };
    double eye[4] = {}, clip[4] = {};
    for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 4; ++k)
            eye[r] += mv[k * 4 + r] * object[k];
    for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 4; ++k)
            clip[r] += pr[k * 4 + r] * eye[k];
    const double x = (clip[0] / clip[3] + 1) / 2 * kWidth;
    const double y = (clip[1] / clip[3] + 1) / 2 * kHeight;
    return { static_cast<int>(x), kHeight - 1 - static_cast<int>(y) };
}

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
    const Picture picture(target.ReadPixels());
    gl.SetContextCurrent(false);

    // Then the samples' projections are yellow
    RecordingGl matrices;
    GlView(windows, matrices).ResizeView(kWidth, kHeight);
    const int last = surface.SampRows - 1;
    for (auto [i, j] :
        { std::array { 0, 0 }, { 0, last }, { last, 0 }, { last, last }, { last / 2, last / 2 } }) {
        const auto [x, y] = Project(matrices, surface.Samp[i][j]);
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
