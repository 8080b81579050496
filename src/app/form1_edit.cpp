// The Edit mouse mode: a click picks the control point under the cursor, a
// drag moves it in the plane parallel to the screen (with Shift, along the
// model's z), and the surface follows every move. A whole drag is one undo
// step.
#include "app/form1.h"
#include "app/program_text_start.h"
#include "app/text_numbers.h"
#include "app/tool_pictures.h"
#include "app/value_in_use_mark.h"
#include "app/window_keys_first.h"
#include "surfaces/parameter_rules.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QShortcut>
#include <QToolButton>
#include <algorithm>
#include <cmath>

namespace surfaces {

namespace {

// Each coordinate is clamped on its own, so a point dragged past the limit in x stops there while
// y and z still follow the cursor.
Point3 WithinLimits(const Point3& p)
{
    const auto clamp
        = [](double c) { return std::clamp(c, -kMaxNetCoordinate, kMaxNetCoordinate); };
    return Point3(clamp(p.x), clamp(p.y), clamp(p.z));
}

// A coordinate as the boxes read it back: the locale's decimal point, no
// group separators, 17 significant digits.
QString CoordinateText(double value)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // Seventeen digits tell any two doubles apart, at the price of long texts: 0.1 reads
    // 0.10000000000000001.
    return locale.toString(value, 'g', 17);
}

} // namespace

void TForm1::CreateEditControls()
{
    EditBut = new QToolButton(ToolBar);
    EditBut->setObjectName(QStringLiteral("EditBut"));
    EditBut->setAutoRaise(true);
    // A click on the button leaves the keyboard focus where it was, for instance in a coordinate
    // box.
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

    Panel3 = new QFrame(Func);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setFrameStyle(QFrame::Box | QFrame::Plain);
    Panel3->setGeometry(5, 240, 167, 128);
    auto* heading = new QLabel(QStringLiteral("Control point :"), Panel3);
    QFont headingFont(QStringLiteral("Courier New"));
    headingFont.setPixelSize(12);
    heading->setFont(headingFont);
    heading->move(8, 6);
    heading->adjustSize();
    QFont boxFont(QStringLiteral("Courier New"));
    boxFont.setPixelSize(13);
    // Builds one labelled row in Panel3, which owns both widgets. Rows start 30 pixels apart and
    // boxes are 24 high, so the last one ends at 116, inside the panel's 128.
    const auto box = [&](const char* name, const QString& letter, int top) {
        auto* label = new QLabel(letter, Panel3);
        label->move(16, top + 4);
        label->adjustSize();
        auto* edit = new QLineEdit(Panel3);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setFont(boxFont);
        edit->setGeometry(40, top, 117, 24);
        edit->setAccessibleName(QStringLiteral("Control point ") + letter);
        edit->setToolTip(QStringLiteral("Type a coordinate and press Enter"));
        label->setBuddy(edit);
        LetWindowShortcutsThrough(edit);
        ShowProgramTextsFromStart(edit);
        return edit;
    };
    EditX = box("EditX", QStringLiteral("x"), 32);
    EditY = box("EditY", QStringLiteral("y"), 62);
    EditZ = box("EditZ", QStringLiteral("z"), 92);
    // Nothing is picked yet; ShowPicked enables the boxes once there is a point to edit.
    for (QLineEdit* edit : { EditX, EditY, EditZ })
        edit->setEnabled(false);

    // Under the boxes of the point it names.
    PointLabel = new QLabel(Func);
    PointLabel->setObjectName(QStringLiteral("PointLabel"));
    // Panel3 ends at 240 + 128 = 368, so the label starts 4 pixels below it.
    PointLabel->setGeometry(5, 372, 167, 30);
    PointLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    PointLabel->setWordWrap(true);
    QFont small = PointLabel->font();
    small.setPixelSize(10);
    PointLabel->setFont(small);
    PointLabel->setAccessibleName(QStringLiteral("Picked control point"));
}

void TForm1::EditButClick()
{
    ChooseMouseMode(&TForm1::EditMode, QStringLiteral("Editing ..."));
}

// Picking and dragging both take their view from here. It is read afresh on each call, so a zoom
// in the middle of a drag applies to the whole distance dragged at the next move.
ScreenView TForm1::PickingView() const
{
    ScreenView screen;
    view_.ViewMatrices(screen.projection, screen.modelView);
    // A view collapsed to nothing still counts as one pixel each way, so the size is never zero.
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
        // The state from before the first move is kept whole for EditMouseUp, which hands it to
        // RecordStep. The point and the cursor position below are the fixed origin that every
        // later move is measured from.
        dragStart_ = state;
        dragPoint_ = state.net[pick->row][pick->column];
        dragX_ = X;
        dragY_ = Y;
    } else {
        // A click that hits no point drops the earlier pick, and without dragStart_ the moves and
        // the release that follow do nothing.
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
    // With a press at Y = 100, moves to 110 and then 130 pass 10 and then 30, both applied to
    // dragPoint_. Shift is read at every move: pressing it during a drag replaces the movement in
    // the plane by one along z from the starting point, and sideways motion then counts for
    // nothing.
    const Point3 moved = shift & Qt::ShiftModifier
        ? DragAlongModelZ(view, dragPoint_, Y - dragY_)
        : DragInScreenPlane(view, dragPoint_, X - dragX_, Y - dragY_);
    const Point3 point = WithinLimits(moved);
    const Point3& now = Net[Picked->first][Picked->second];
    // A move that leaves the point where it is draws nothing new.
    if (point.x == now.x && point.y == now.y && point.z == now.z)
        return;
    // No undo step is recorded here; that waits for the release, so a drag of many moves gives one
    // step.
    Commands().Apply(SetNetPoint { Picked->first, Picked->second, point });
}

// PerspectiveMouseUp calls this in every mode and for every button, so having no drag to finish is
// an ordinary case. Picked is kept, and the boxes go on editing the point after the release.
void TForm1::EditMouseUp()
{
    if (!dragStart_)
        return;
    // Copied out first, because the reset destroys the stored state.
    const SurfaceState before = *dragStart_;
    dragStart_.reset();
    RecordStep(before);
}

void TForm1::CoordinateEntered(QLineEdit* box)
{
    if (!Picked || !Net)
        return;
    const Point3& p = Net[Picked->first][Picked->second];
    const double current = box == EditX ? p.x : box == EditY ? p.y : p.z;
    const std::optional<double> value = TextToFiniteDouble(box->text());
    // A typed value beyond the limit is refused, not clamped as in a drag; the limit itself is
    // accepted. The net stays as it was, and the mark is given the coordinate still in force.
    if (!value || std::abs(*value) > kMaxNetCoordinate) {
        MarkValueInUse(box, CoordinateText(current));
        return;
    }
    MarkValueInUse(box, std::nullopt);
    // Starting from a copy of the point keeps the other two coordinates exact, whatever their
    // boxes hold.
    Point3 moved = p;
    (box == EditX ? moved.x : box == EditY ? moved.y : moved.z) = *value;
    ChangeSurface(SetNetPoint { Picked->first, Picked->second, moved });
}

void TForm1::ShowPicked()
{
    DisplayOptions& options = Frame().Options;
    // Rows and columns count from 0, so -1 stands for no pick.
    options.PickedRow = Picked ? Picked->first : -1;
    options.PickedColumn = Picked ? Picked->second : -1;
    // A pick can outlast the net; the boxes are then emptied and disabled as if nothing were
    // picked.
    const bool picked = Picked && Net;
    for (QLineEdit* box : { EditX, EditY, EditZ }) {
        box->setEnabled(picked);
        if (!picked)
            box->clear();
        MarkValueInUse(box, std::nullopt);
    }
    if (!picked) {
        PointLabel->clear();
        return;
    }
    const Point3& p = Net[Picked->first][Picked->second];
    EditX->setText(CoordinateText(p.x));
    EditY->setText(CoordinateText(p.y));
    EditZ->setText(CoordinateText(p.z));
    // The label is for reading only and rounds to 6 digits: a third shows as 0.333333 here but as
    // 0.33333333333333331 in its box. These numbers always use a decimal point, while the boxes
    // follow the locale.
    PointLabel->setText(QStringLiteral("row %1, column %2: x %3 y %4 z %5")
                            .arg(Picked->first)
                            .arg(Picked->second)
                            .arg(p.x, 0, 'g', 6)
                            .arg(p.y, 0, 'g', 6)
                            .arg(p.z, 0, 'g', 6));
}

} // namespace surfaces
