#include "render/qt_window_system.h"

#include <QEvent>
#include <QObject>
#include <QOpenGLContext>
#include <QPlatformSurfaceEvent>
#include <QSurfaceFormat>
#include <QWindow>

namespace surfaces {

namespace {

QWindow* AsWindow(void* handle)
{
    return static_cast<QWindow*>(handle);
}
QOpenGLContext* AsContext(void* handle)
{
    return static_cast<QOpenGLContext*>(handle);
}

// The Qt format for the request: desktop OpenGL with the legacy (compatibility)
// pipeline, since the viewer draws in immediate mode. The colour bits are a
// minimum that every current display exceeds, so the channel sizes are left to
// the platform; alpha, depth and stencil are asked for as given.
QSurfaceFormat FormatFor(const PixelFormatRequest& request)
{
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setSwapBehavior(
        request.doubleBuffer ? QSurfaceFormat::DoubleBuffer : QSurfaceFormat::SingleBuffer);
    format.setAlphaBufferSize(request.alphaBits);
    format.setDepthBufferSize(request.depthBits);
    format.setStencilBufferSize(request.stencilBits);
    return format;
}

// Releases the context current on a window whose native surface is about to
// go away, so that the GL layer never calls into a context without a surface.
class SurfaceWatch : public QObject {
public:
    SurfaceWatch(QWindow* window, SystemGl& gl)
        : QObject(window)
        , gl_(gl)
    {
        setObjectName(QStringLiteral("SurfaceWatch"));
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::PlatformSurface
            && static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType()
                == QPlatformSurfaceEvent::SurfaceAboutToBeDestroyed) {
            QOpenGLContext* current = QOpenGLContext::currentContext();
            if (current && current->surface() == static_cast<QWindow*>(watched)) {
                current->doneCurrent();
                gl_.SetContextCurrent(false);
            }
        }
        return false;
    }

private:
    SystemGl& gl_;
};

void WatchSurface(QWindow* window, SystemGl& gl)
{
    if (!window->findChild<QObject*>(QStringLiteral("SurfaceWatch"), Qt::FindDirectChildrenOnly))
        new SurfaceWatch(window, gl);
}

} // namespace

QtWindowSystem::QtWindowSystem(SystemGl& gl)
    : gl_(gl)
{
}

// The device context is the window itself; only an OpenGL surface can have one.
DeviceContext QtWindowSystem::GetDC(NativeWindow window)
{
    QWindow* qwindow = AsWindow(window);
    if (!qwindow || qwindow->surfaceType() != QSurface::OpenGLSurface)
        return nullptr;
    WatchSurface(qwindow, gl_);
    return qwindow;
}

// Qt has no list of pixel formats to pick from; a probe context with the
// requested format tells whether the platform can give one at all (Qt's
// offscreen platform, or a display without GLX and EGL, cannot).
int QtWindowSystem::ChoosePixelFormat(DeviceContext dc, const PixelFormatRequest& request)
{
    if (!dc || !request.supportOpenGl)
        return 0;
    QOpenGLContext probe;
    probe.setFormat(FormatFor(request));
    return probe.create() ? 1 : 0;
}

// The format only takes effect when the native window is created, so the
// window is created here if it does not exist yet. A window that already
// exists keeps its format; CreateContext then follows that format.
bool QtWindowSystem::SetPixelFormat(DeviceContext dc, int format, const PixelFormatRequest& request)
{
    QWindow* window = AsWindow(dc);
    if (!window || format <= 0)
        return false;
    if (!window->handle()) {
        window->setFormat(FormatFor(request));
        window->create();
    }
    return window->handle() != nullptr;
}

RenderContext QtWindowSystem::CreateContext(DeviceContext dc)
{
    QWindow* window = AsWindow(dc);
    if (!window)
        return nullptr;
    auto* context = new QOpenGLContext;
    context->setFormat(window->format());
    if (!context->create()) {
        delete context;
        return nullptr;
    }
    return context;
}

bool QtWindowSystem::MakeCurrent(DeviceContext dc, RenderContext rc)
{
    if (!dc && !rc) {
        if (QOpenGLContext* current = QOpenGLContext::currentContext())
            current->doneCurrent();
        gl_.SetContextCurrent(false);
        return true;
    }
    if (!dc || !rc)
        return false;
    const bool current = AsContext(rc)->makeCurrent(AsWindow(dc));
    gl_.SetContextCurrent(current);
    return current;
}

bool QtWindowSystem::DeleteContext(RenderContext rc)
{
    QOpenGLContext* context = AsContext(rc);
    if (!context)
        return false;
    if (QOpenGLContext::currentContext() == context) {
        context->doneCurrent();
        gl_.SetContextCurrent(false);
    }
    delete context;
    return true;
}

// Qt keeps no device context to give back; the window stays with its owner.
bool QtWindowSystem::ReleaseDC(NativeWindow window, DeviceContext dc)
{
    return window != nullptr && dc == window;
}

bool QtWindowSystem::SwapBuffers(DeviceContext dc)
{
    QWindow* window = AsWindow(dc);
    QOpenGLContext* current = QOpenGLContext::currentContext();
    if (!window || !current || current->surface() != window || !window->isExposed())
        return false;
    current->swapBuffers(window);
    return true;
}

} // namespace surfaces
