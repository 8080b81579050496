// Turning and zooming the view by dragging over it. The orientation and the
// zoom are the view's exact state (GlView::State); each move changes it by a
// small step, the view loads its matrices from it, and the stored grid is
// drawn.
#include "app/form1.h"

#include <QLabel>
#include <algorithm>
#include <cmath>

namespace surfaces {

bool ButtonDown = false;

namespace {

constexpr double kDegreesPerPixel = 0.5;
// One move event scales the depth by at most this factor either way, so a
// fast drag can never scale it to zero or mirror it.
constexpr double kMinZoomStep = 0.5;
constexpr double kMaxZoomStep = 2.0;
// The same bound in octaves, for a wheel event.
constexpr double kMaxZoomStepOctaves = 1.0;
// Depth octaves per eighth of a degree of the wheel: a notch of 120 scales
// by 2^(360/4096), about 1.063, as a drag of 15 pixels over the 470-pixel
// view does. A multiple of 2^-12, so that notches add up exactly and one
// notch back undoes one notch.
constexpr double kOctavesPerWheelUnit = 3.0 / 4096.0;

} // namespace

// The modes exclude each other; none is chosen before a surface is.
bool TForm1::ChooseMouseMode(bool TForm1::*mode, const QString& status)
{
    if (SurfKind == kNoSurface)
        return false;
    RotateMode = ZoomMode = EditMode = ProbeMode = false;
    this->*mode = true;
    Label2->setText(status);
    ShowState();
    return true;
}

void TForm1::RotButClick()
{
    ChooseMouseMode(&TForm1::RotateMode, QStringLiteral("Rotating ..."));
}

void TForm1::MagButClick()
{
    ChooseMouseMode(&TForm1::ZoomMode, QStringLiteral("Zooming ..."));
}

bool TForm1::NoMouseMode() const
{
    return !RotateMode && !ZoomMode && !ProbeMode && !EditMode;
}

// The middle button pans in every mode. Without a mode, a drag with
// another button rotates: it starts the rotate mode, as its button would.
void TForm1::PerspectiveMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int X, int Y)
{
    if (SurfKind == kNoSurface)
        return;
    panButtonDown_ = button == Qt::MiddleButton;
    if (!panButtonDown_ && NoMouseMode())
        RotButClick();
    ButtonDown = true;
    MouseX = X;
    MouseY = Y;
    if (EditMode && !panButtonDown_)
        EditMouseDown(shift, X, Y);
}

void TForm1::PerspectiveMouseUp(Qt::MouseButton, Qt::KeyboardModifiers, int, int)
{
    if (SurfKind == kNoSurface)
        return;
    ButtonDown = false;
    panButtonDown_ = false;
    EditMouseUp();
}

void TForm1::PerspectiveMouseMove(Qt::KeyboardModifiers shift, int X, int Y)
{
    if (SurfKind == kNoSurface)
        return;
    if (PanStep(shift, X, Y))
        return;
    if (EditMode && ButtonDown)
        return EditMouseMove(shift, X, Y);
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
        View().Turn(dx * kDegreesPerPixel, dy * kDegreesPerPixel);
        DrawScene();
    }
}

// Moving up (dy > 0) brings the surface nearer: the depth is scaled by
// 1 - 2 dy / h, within the bounds of one step.
void TForm1::ZoomStep(double dy)
{
    const double h = Form1->Perspective->height();
    const double f = std::clamp(1 - (dy * 2) / h, kMinZoomStep, kMaxZoomStep);
    View().Zoom(std::log2(f));
    DrawScene();
}

// Whatever the drag mode: turning the wheel away from the user brings the
// surface nearer, as a move up does.
void TForm1::PerspectiveMouseWheel(int angleDelta)
{
    if (SurfKind == kNoSurface)
        return;
    View().Zoom(
        std::clamp(-kOctavesPerWheelUnit * angleDelta, -kMaxZoomStepOctaves, kMaxZoomStepOctaves));
    DrawScene();
}

// The point under the cursor, at the depth of the model's origin, stays
// under it.
void TForm1::PerspectiveMouseWheel(int angleDelta, int X, int Y)
{
    if (SurfKind == kNoSurface)
        return;
    const double width = std::max(Perspective->width(), 1);
    const double height = std::max(Perspective->height(), 1);
    View().ZoomAbout(
        std::clamp(-kOctavesPerWheelUnit * angleDelta, -kMaxZoomStepOctaves, kMaxZoomStepOctaves),
        2 * X / width - 1, 1 - 2 * Y / height);
    DrawScene();
}

void TForm1::ResetButClick()
{
    SetStartView();
    DrawScene();
}

} // namespace surfaces
