// The Edit mouse mode: a click picks the control point under the cursor, a
// drag moves it in the plane parallel to the screen (with Shift, along the
// model's z), and the surface follows every move. A whole drag is one undo
// step.
#include "app/form1.h"
#include "app/tool_pictures.h"
#include "surfaces/parameter_rules.h"

#include <QFrame>
#include <QLabel>
#include <QShortcut>
#include <QToolButton>
#include <algorithm>

namespace surfaces {

namespace {

Point3 WithinLimits(const Point3& p)
{
    const auto clamp
        = [](double c) { return std::clamp(c, -kMaxNetCoordinate, kMaxNetCoordinate); };
    return Point3(clamp(p.x), clamp(p.y), clamp(p.z));
}

} // namespace

void TForm1::CreateEditControls()
{
    EditBut = new QToolButton(ToolBar);
    EditBut->setObjectName(QStringLiteral("EditBut"));
    EditBut->setAutoRaise(true);
    EditBut->setFocusPolicy(Qt::NoFocus);
    EditBut->setIcon(EditPicture());
    EditBut->setIconSize(QSize(24, 24));
    EditBut->setToolTip(QStringLiteral("Edit (E): drag a control point; Shift moves it along z"));
    EditBut->setAccessibleName(QStringLiteral("Edit"));
    EditBut->setGeometry(68, 3, 33, 32);
    EditBut->setCheckable(true);
    connect(EditBut, &QToolButton::clicked, this, &TForm1::EditButClick);
    // E chooses the mode, except in an edit box, which keeps its letters.
    connect(new QShortcut(QKeySequence(Qt::Key_E), this), &QShortcut::activated, this,
        &TForm1::EditButClick);

    PointLabel = new QLabel(Infopanel);
    PointLabel->setObjectName(QStringLiteral("PointLabel"));
    PointLabel->setGeometry(345, 12, 305, 16);
    PointLabel->setAccessibleName(QStringLiteral("Picked control point"));
}

void TForm1::EditButClick()
{
    if (SurfKind == kNoSurface)
        return;
    EditMode = true;
    RotateMode = false;
    ZoomMode = false;
    ProbeMode = false;
    Label2->setText(QStringLiteral("Editing ..."));
    ShowState();
}

ScreenView TForm1::PickingView() const
{
    ScreenView screen;
    view_.ViewMatrices(screen.projection, screen.modelView);
    screen.width = std::max(1, Perspective->width());
    screen.height = std::max(1, Perspective->height());
    return screen;
}

void TForm1::EditMouseDown(Qt::KeyboardModifiers, int X, int Y)
{
    const SurfaceState state = Commands().State();
    const std::optional<NetPick> pick = PickNetPoint(state.net, PickingView(), X, Y);
    if (pick) {
        Picked = std::pair(pick->row, pick->column);
        dragStart_ = state;
        dragPoint_ = state.net[pick->row][pick->column];
        dragX_ = X;
        dragY_ = Y;
    } else {
        Picked.reset();
        dragStart_.reset();
    }
    ShowPicked();
    DrawScene();
}

// The point goes where the whole drag so far takes it from where it was, so
// that rounding does not add up over many moves.
void TForm1::EditMouseMove(Qt::KeyboardModifiers shift, int X, int Y)
{
    if (!Picked || !dragStart_ || !Net)
        return;
    const ScreenView view = PickingView();
    const Point3 moved = shift & Qt::ShiftModifier
        ? DragAlongModelZ(view, dragPoint_, Y - dragY_)
        : DragInScreenPlane(view, dragPoint_, X - dragX_, Y - dragY_);
    const Point3 point = WithinLimits(moved);
    const Point3& now = Net[Picked->first][Picked->second];
    // A move that leaves the point where it is draws nothing new.
    if (point.x == now.x && point.y == now.y && point.z == now.z)
        return;
    Commands().Apply(SetNetPoint { Picked->first, Picked->second, point });
}

void TForm1::EditMouseUp()
{
    if (!dragStart_)
        return;
    const SurfaceState before = *dragStart_;
    dragStart_.reset();
    RecordStep(before);
}

void TForm1::ShowPicked()
{
    DisplayOptions& options = Frame().Options;
    options.PickedRow = Picked ? Picked->first : -1;
    options.PickedColumn = Picked ? Picked->second : -1;
    if (!Picked || !Net) {
        PointLabel->clear();
        return;
    }
    const Point3& p = Net[Picked->first][Picked->second];
    PointLabel->setText(QStringLiteral("row %1, column %2: x %3 y %4 z %5")
                            .arg(Picked->first)
                            .arg(Picked->second)
                            .arg(p.x, 0, 'g', 6)
                            .arg(p.y, 0, 'g', 6)
                            .arg(p.z, 0, 'g', 6));
}

} // namespace surfaces
