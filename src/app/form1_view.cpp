// The OpenGL view's life: created at the end of construction, kept in step
// with the view panel's size, released with the window.
#include "app/form1.h"
#include "app/radio_group.h"
#include "app/view_window.h"

#include <QCheckBox>

namespace surfaces {

void TForm1::StartView()
{
    // The native window is created with the context; at the panel's size, so
    // that its GL drawable has that size from the start.
    PerspectiveWindow->resize(Perspective->size());
    View().CreateGLContext(PerspectiveWindow);
    View().Gl().Enable(GL_LIGHTING);
    View().Gl().Enable(GL_LIGHT1);
    DrawScene();
    // Qt may expose the view before the window's first resize event; the
    // viewport and projection must already fit the panel then.
    FormResize();
}

void TForm1::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    FormResize();
}

// Resets the projection and the model-view matrix: the rotation and zoom of
// mouse navigation are discarded. Draws nothing. The viewport is in the GL
// window's device pixels, which are the panel's pixels unless the screen is
// scaled.
void TForm1::FormResize()
{
    if (!Perspective)
        return;
    const qreal ratio = PerspectiveWindow->devicePixelRatio();
    View().ResizeView(qRound(Perspective->width() * ratio), qRound(Perspective->height() * ratio));
}

// Releases the context, then the net and the sample grid. Runs once.
void TForm1::FormDestroy()
{
    if (destroyed_)
        return;
    destroyed_ = true;
    RemoveRecovery();
    View().ReleaseGLContext();
    DelNet();
    DelSamp();
}

void TForm1::DrawScene()
{
    DisplayOptions& options = Frame().Options;
    options.ShowPolygon = poly->isChecked();
    options.ShowVertices = vertex->isChecked();
    options.Model = static_cast<SurfaceModel>(Model->itemIndex());
    options.FlatShading = Shader->itemIndex() == 0;
    Frame().DrawScene();
}

} // namespace surfaces
