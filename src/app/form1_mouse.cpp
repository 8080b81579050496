// Turning and zooming the view by dragging over it. The orientation lives in
// the model-view matrix and the zoom in the projection matrix; each move
// multiplies one of them by a small step and draws the stored grid.
#include "app/form1.h"
#include "render/screen_rotation.h"

#include <QLabel>
#include <algorithm>

bool ButtonDown = false;

namespace {

constexpr double kDegreesPerPixel = 0.5;
// One move event scales the depth by at most this factor either way, so a
// fast drag can never scale it to zero or mirror it: the window cannot be
// resized, and only a resize resets the projection.
constexpr double kMinZoomStep = 0.5;
constexpr double kMaxZoomStep = 2.0;
// One notch of the wheel (120 eighths of a degree) zooms as a drag of this
// many pixels.
constexpr double kWheelPixelsPerNotch = 15.0;
constexpr double kWheelUnitsPerNotch = 120.0;

} // namespace

void TForm1::RotButClick()
{
    if (SurfKind == kNoSurface)
        return;
    RotateMode = true;
    Label2->setText(QStringLiteral("Rotating ..."));
    ZoomMode = false;
}

void TForm1::MagButClick()
{
    if (SurfKind == kNoSurface)
        return;
    ZoomMode = true;
    RotateMode = false;
    Label2->setText(QStringLiteral("Zooming ..."));
}

void TForm1::PerspectiveMouseDown(Qt::MouseButton, Qt::KeyboardModifiers, int X, int Y)
{
    if (SurfKind == kNoSurface)
        return;
    ButtonDown = true;
    MouseX = X;
    MouseY = Y;
}

void TForm1::PerspectiveMouseUp(Qt::MouseButton, Qt::KeyboardModifiers, int, int)
{
    if (SurfKind == kNoSurface)
        return;
    ButtonDown = false;
}

void TForm1::PerspectiveMouseMove(Qt::KeyboardModifiers, int X, int Y)
{
    if (SurfKind == kNoSurface)
        return;
    if (ZoomMode && ButtonDown) {
        const int dy = MouseY - Y;
        MouseY = Y;
        MouseX = X;
        ZoomStep(dy);
    }
    if (RotateMode && ButtonDown) {
        const int dx = X - MouseX;
        const int dy = Y - MouseY;
        MouseY = Y;
        MouseX = X;
        RotateAboutScreenAxes(View().Gl(), dx * kDegreesPerPixel, dy * kDegreesPerPixel);
        DrawScene();
    }
}

// Moving up (dy > 0) brings the surface nearer. Leaves the projection matrix
// selected.
void TForm1::ZoomStep(double dy)
{
    GlApi& gl = View().Gl();
    gl.MatrixMode(GL_PROJECTION);
    const double h = Form1->Perspective->height();
    const double f = std::clamp(1 - (dy * 2) / h, kMinZoomStep, kMaxZoomStep);
    gl.Scaled(1, 1, f);
    DrawScene();
}

// Whatever the drag mode: turning the wheel away from the user is a move up.
void TForm1::PerspectiveMouseWheel(int angleDelta)
{
    if (SurfKind == kNoSurface)
        return;
    ZoomStep(angleDelta * kWheelPixelsPerNotch / kWheelUnitsPerNotch);
}

void TForm1::ResetButClick()
{
    FormResize();
    DrawScene();
}
