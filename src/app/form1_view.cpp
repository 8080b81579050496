// The OpenGL view's life: created at the end of construction, kept in step
// with the view panel's size, released with the window.
#include "app/form1.h"
#include "app/radio_group.h"
#include "app/view_window.h"
#include "render/renderer_warm_up.h"

#include <QCheckBox>
#include <QFrame>
#include <QScreen>
#include <QWindow>

namespace surfaces {

void TForm1::StartView()
{
    // The native window is created with the context; at the panel's size, so
    // that its GL drawable has that size from the start.
    PerspectiveWindow->resize(Perspective->size());
    const bool created = View().CreateGLContext(PerspectiveWindow);
    View().Gl().Enable(GL_LIGHTING);
    View().Gl().Enable(GL_LIGHT1);
    // While the model-view matrix is still a new context's identity.
    if (created)
        WarmUpRenderer(View().Gl());
    // A kept flat shading; smooth is the context's own start state.
    if (Shader->itemIndex() == 0)
        View().Gl().ShadeModel(GL_FLAT);
    DrawScene();
    // Qt may expose the view before the window's first resize event; the
    // viewport and projection must already fit the panel then.
    FormResize();
    // On a screen of another pixel density the viewport follows the view's
    // device pixels.
    connect(PerspectiveWindow, &QWindow::screenChanged, this, [this] {
        FormResize();
        DrawScene();
    });
}

// The panels take the new room; the view keeps what it shows.
void TForm1::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    LayoutPanels();
    FormResize();
}

// The viewport is in the GL window's device pixels, which are the panel's
// pixels unless the screen is scaled.
QSize TForm1::ViewportSize() const
{
    const qreal ratio = PerspectiveWindow->devicePixelRatio();
    return { qRound(Perspective->width() * ratio), qRound(Perspective->height() * ratio) };
}

void TForm1::SetStartView()
{
    const QSize size = ViewportSize();
    View().ResizeView(size.width(), size.height());
}

// The first resize sets the start view: the projection and the model-view
// matrix of ResizeView. Later ones change only the viewport and the aspect
// and keep the rotation, the zoom and the pan. Draws nothing.
void TForm1::FormResize()
{
    if (!Perspective)
        return;
    if (!startViewSet_) {
        startViewSet_ = true;
        SetStartView();
        return;
    }
    const QSize size = ViewportSize();
    View().ResizeViewport(size.width(), size.height());
}

// Keeps the settings, releases the context, then the net and the sample
// grid. Runs once.
void TForm1::FormDestroy()
{
    if (destroyed_)
        return;
    destroyed_ = true;
    SaveSettings();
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
    options.SmoothLines = Antialias->isChecked();
    ReadAnalysisOptions(options);
    Frame().DrawScene();
    UpdateContinuityReport();
}

} // namespace surfaces
