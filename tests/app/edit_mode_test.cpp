// The Edit mouse mode on the window: pick, drag, Shift-drag, undo.
#include "app/tab_control.h"
#include "app/text_numbers.h"
#include "form_fixtures.h"

#include <QMouseEvent>
#include <QUndoStack>

namespace surfaces {
namespace {

class EditMode : public RecordedForm {
protected:
    void SetUp() override
    {
        RecordedForm::SetUp();
        form->CardClick();
        form->EditButClick();
        form->UndoStack->clear();
    }
    QPoint ScreenOf(int row, int column)
    {
        const ScreenPoint s = ProjectToScreen(form->PickingView(), form->Net[row][column]);
        return QPoint(qRound(s.x), qRound(s.y));
    }
    void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::mousePress(form->PerspectiveWindow, Qt::LeftButton, modifiers, from);
        // QTest moves carry no modifiers: a held Shift comes with the event.
        for (const QPoint at : { (from + to) / 2, to }) {
            QMouseEvent move(QEvent::MouseMove, at, form->PerspectiveWindow->mapToGlobal(at),
                Qt::NoButton, Qt::LeftButton, modifiers);
            QCoreApplication::sendEvent(form->PerspectiveWindow, &move);
        }
        QTest::mouseRelease(form->PerspectiveWindow, Qt::LeftButton, modifiers, to);
    }
};

// The stored grid is a fresh evaluation of the current state.
void ExpectFreshGrid(const TForm1& form)
{
    SurfaceEngine fresh;
    SurfaceCommands(fresh).Restore(form.Commands().State());
    fresh.EvaluateSurface();
    ASSERT_FALSE(form.Recalc);
    for (int i = 0; i < fresh.SampRows; ++i)
        for (int j = 0; j < fresh.SampCols; ++j)
            ASSERT_TRUE(form.Samp[i][j].x == fresh.Samp[i][j].x
                && form.Samp[i][j].y == fresh.Samp[i][j].y
                && form.Samp[i][j].z == fresh.Samp[i][j].z)
                << i << "," << j;
}

TEST_F(EditMode, TheKeyAndTheButtonChooseItAndTheStatusSaysSo)
{
    form->RotButClick();
    EXPECT_FALSE(form->EditMode);
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    QTest::keyClick(form.get(), Qt::Key_E);
    EXPECT_TRUE(form->EditMode);
    EXPECT_FALSE(form->RotateMode || form->ZoomMode);
    EXPECT_EQ(form->Label2->text(), "Editing ...");
    EXPECT_EQ(form->EditBut->accessibleName(), "Edit");
    form->MagButClick();
    EXPECT_FALSE(form->EditMode);
}

TEST_F(EditMode, ADragMovesOnlyThePickedPointUnderTheCursorAsOneStep)
{
    // Given the Cardinal surface and a point on the screen
    const SurfaceState before = form->Commands().State();
    const QPoint from = ScreenOf(2, 3);
    const ScreenPoint start = ProjectToScreen(form->PickingView(), form->Net[2][3]);

    // When it is dragged 30 pixels right and 12 up
    Forget();
    Drag(from, from + QPoint(30, -12));

    // Then it alone moved, to under the cursor at its depth
    const SurfaceState after = form->Commands().State();
    for (int i = 0; i < kNetRows; ++i)
        for (int j = 0; j < kNetCols; ++j) {
            const Point3& a = after.net[i][j];
            const Point3& b = before.net[i][j];
            const bool same = a.x == b.x && a.y == b.y && a.z == b.z;
            EXPECT_EQ(same, !(i == 2 && j == 3)) << i << "," << j;
        }
    const ScreenPoint end = ProjectToScreen(form->PickingView(), after.net[2][3]);
    EXPECT_NEAR(end.x - start.x, 30, 1e-6);
    EXPECT_NEAR(end.y - start.y, -12, 1e-6);
    EXPECT_NEAR(end.depth, start.depth, 1e-9);
    // the surface followed every move, and the grid is the edited net's
    EXPECT_EQ(Frames(), 3); // the press shows the pick, then two moves
    ExpectFreshGrid(*form);
    EXPECT_EQ(after.seed, std::nullopt);
    EXPECT_EQ(form->Picked, std::pair(2, 3));
    EXPECT_TRUE(form->PointLabel->text().startsWith("row 2, column 3: x "))
        << form->PointLabel->text().toStdString();
    EXPECT_EQ(form->Frame().Options.PickedRow, 2);

    // and the whole drag is one step that undo takes back bit for bit
    EXPECT_EQ(form->UndoStack->count(), 1);
    form->Undo1->trigger();
    EXPECT_TRUE(SameBits(form->Commands().State(), before));
    ExpectFreshGrid(*form);
}

TEST_F(EditMode, ShiftMovesAlongZOnlyAndAMissDeselects)
{
    const Point3 before = form->Net[4][1];
    const QPoint from = ScreenOf(4, 1);
    Drag(from, from + QPoint(25, -20), Qt::ShiftModifier);
    const Point3 after = form->Net[4][1];
    EXPECT_EQ(after.x, before.x);
    EXPECT_EQ(after.y, before.y);
    EXPECT_GT(after.z, before.z);

    // A click on nothing picks nothing and changes nothing
    const SurfaceState state = form->Commands().State();
    Drag(QPoint(3, 3), QPoint(40, 40));
    EXPECT_EQ(form->Picked, std::nullopt);
    EXPECT_EQ(form->PointLabel->text(), "");
    EXPECT_TRUE(SameBits(form->Commands().State(), state));
    EXPECT_EQ(form->UndoStack->count(), 1);
}

} // namespace
} // namespace surfaces

namespace surfaces {
namespace {

TEST_F(EditMode, TypedCoordinatesMoveThePickedPointAndBadTextChangesNothing)
{
    // Given a picked point
    const QPoint at = ScreenOf(1, 4);
    QTest::mouseClick(form->PerspectiveWindow, Qt::LeftButton, Qt::NoModifier, at);
    ASSERT_EQ(form->Picked, std::pair(1, 4));
    EXPECT_TRUE(form->EditZ->isEnabledTo(form->Func));
    const Point3 before = form->Net[1][4];
    EXPECT_EQ(TextToFiniteDouble(form->EditZ->text()), before.z);
    QTest::mouseClick(form->Tab->tabButton(1), Qt::LeftButton);
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));

    // When bad texts are entered, nothing changes and the box is marked
    for (const char* text : { "abc", "1e400", "1000.5", "" }) {
        form->EditZ->setFocus();
        form->EditZ->setText(QString::fromLatin1(text));
        QTest::keyClick(form->EditZ, Qt::Key_Return);
        EXPECT_EQ(form->Net[1][4].z, before.z) << text;
        EXPECT_TRUE(form->EditZ->property("valueInUseMarked").toBool()) << text;
        EXPECT_EQ(form->UndoStack->count(), 0) << text;
    }
    // and a number moves the point, one step
    form->EditZ->setText(QLocale().toString(0.125));
    QTest::keyClick(form->EditZ, Qt::Key_Return);
    EXPECT_EQ(form->Net[1][4].z, 0.125);
    EXPECT_EQ(form->Net[1][4].x, before.x);
    EXPECT_EQ(form->UndoStack->count(), 1);
    form->Undo1->trigger();
    EXPECT_EQ(form->Net[1][4].z, before.z);
    EXPECT_EQ(TextToFiniteDouble(form->EditZ->text()), before.z);
}

} // namespace
} // namespace surfaces
