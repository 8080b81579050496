#include "app/view_picture.h"

#include "app/form1.h"
#include "app/view_window.h"

#include <QFrame>
#include <QOpenGLContext>
#include <array>

namespace surfaces {

namespace {

std::array<GLdouble, 16> ReadMatrix(GlApi& gl, GLenum which)
{
    std::array<GLdouble, 16> m {};
    gl.GetDoublev(which, m.data());
    return m;
}

// Only one context can be current on the thread, and the offscreen one is
// made current behind Qt's back: the view's context is released meanwhile
// and made current again afterwards.
class ViewContextPause {
public:
    ViewContextPause()
        : context_(QOpenGLContext::currentContext())
        , surface_(context_ ? context_->surface() : nullptr)
    {
        if (context_)
            context_->doneCurrent();
    }
    ~ViewContextPause()
    {
        if (context_ && surface_)
            context_->makeCurrent(surface_);
    }
    ViewContextPause(const ViewContextPause&) = delete;
    ViewContextPause& operator=(const ViewContextPause&) = delete;

private:
    QOpenGLContext* context_;
    QSurface* surface_;
};

} // namespace

std::variant<FramePicture, std::string> PictureOfView(TForm1& form)
{
    FrameRequest request;
    request.Options = form.Frame().Options;
    const qreal ratio = form.PerspectiveWindow->devicePixelRatio();
    request.Width = qRound(form.Perspective->width() * ratio);
    request.Height = qRound(form.Perspective->height() * ratio);
    if (form.View().ViewRC) {
        request.ModelView = ReadMatrix(form.View().Gl(), GL_MODELVIEW_MATRIX);
        request.Projection = ReadMatrix(form.View().Gl(), GL_PROJECTION_MATRIX);
    }
    const ViewContextPause pause;
    return RenderOffscreenFrame(form, request);
}

} // namespace surfaces
