/*
 * Runs a GlView on real QWindows through QtWindowSystem and checks the context, the stored handles
 * and the messages shown on success and on failure. The platform decides which tests apply: those
 * that need a context skip on the offscreen platform, and the missing pixel format test runs only
 * there.
 */
#include "render/gl_view.h"
#include "render/qt_window_system.h"
#include "support/fake_window_system.h"

#include <QGuiApplication>
#include <QOpenGLContext>
#include <QWindow>
#include <gtest/gtest.h>

namespace surfaces {

namespace {

bool OffscreenPlatform()
{
    return QGuiApplication::platformName() == QLatin1String("offscreen");
}

// A view on a QWindow through the Qt window system.
struct QtView {
    explicit QtView(QSurface::SurfaceType type)
    {
        window.setSurfaceType(type);
        window.resize(64, 48);
    }

    // The order matters: windows refers to gl, and view to both, so each is built after what it
    // uses and destroyed before it.
    QWindow window;
    SystemGl gl;
    QtWindowSystem windows { gl };
    GlView view { windows, gl };
    MessageCapture messages;
};

TEST(QtWindowSystem, CreatesACurrentContextOnAnOpenGlWindow)
{
    if (OffscreenPlatform())
        GTEST_SKIP() << "Qt's offscreen platform has no OpenGL";
    QtView qt(QSurface::OpenGLSurface);

    ASSERT_TRUE(qt.view.CreateGLContext(&qt.window));

    EXPECT_TRUE(qt.messages.shown.empty());
    EXPECT_TRUE(qt.gl.ContextCurrent());
    QOpenGLContext* context = QOpenGLContext::currentContext();
    ASSERT_EQ(context, qt.view.ViewRC);
    EXPECT_EQ(context->format().swapBehavior(), QSurfaceFormat::DoubleBuffer);
    EXPECT_GE(context->format().depthBufferSize(), 16);
    // glGetString returns null without a current context, so this shows that GL itself answers.
    EXPECT_NE(glGetString(GL_VERSION), nullptr);

    qt.view.ReleaseGLContext();
    EXPECT_FALSE(qt.gl.ContextCurrent());
    EXPECT_EQ(QOpenGLContext::currentContext(), nullptr);
    EXPECT_TRUE(qt.messages.shown.empty());
}

TEST(QtWindowSystem, StopsCallingGlWhenTheWindowGoesAway)
{
    if (OffscreenPlatform())
        GTEST_SKIP() << "Qt's offscreen platform has no OpenGL";
    QtView qt(QSurface::OpenGLSurface);
    ASSERT_TRUE(qt.view.CreateGLContext(&qt.window));

    // The view is not told to release anything; the context has to be given up in response to the
    // window's destruction alone.
    qt.window.destroy();

    EXPECT_FALSE(qt.gl.ContextCurrent());
    EXPECT_EQ(QOpenGLContext::currentContext(), nullptr);
}

TEST(QtWindowSystem, ReportsTheMissingPixelFormatWithoutOpenGl)
{
    if (!OffscreenPlatform())
        GTEST_SKIP() << "needs a platform without OpenGL: run with QT_QPA_PLATFORM=offscreen";
    QtView qt(QSurface::OpenGLSurface);

    EXPECT_FALSE(qt.view.CreateGLContext(&qt.window));

    EXPECT_EQ(qt.messages.shown,
        (std::vector<ShownMessage> {
            { "Can't Find A Suitable PixelFormat.", "ERROR", MessageIcon::Exclamation } }));
    // This fails one step later than a raster window does, at the pixel format, and must still
    // leave both handles null.
    EXPECT_EQ(qt.view.ViewDC, nullptr);
    EXPECT_EQ(qt.view.ViewRC, nullptr);
    EXPECT_FALSE(qt.gl.ContextCurrent());
}

TEST(QtWindowSystem, RasterWindowHasNoDeviceContext)
{
    // A raster window cannot carry OpenGL on any platform, so this test needs no skip.
    QtView qt(QSurface::RasterSurface);

    EXPECT_FALSE(qt.view.CreateGLContext(&qt.window));

    EXPECT_EQ(qt.messages.shown,
        (std::vector<ShownMessage> {
            { "Can't Create A GL Device Context.", "ERROR", MessageIcon::Exclamation } }));
    EXPECT_EQ(qt.view.ViewDC, nullptr);
}

} // namespace

} // namespace surfaces
