#include "form_fixtures.h"

#include <QWheelEvent>
#include <functional>

namespace {

class ViewReset : public RecordedForm {
protected:
    void Drag(QPoint from, QPoint to)
    {
        ViewWindow* view = form->PerspectiveWindow;
        QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(view, to);
        QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, to);
    }

    // Turns the view wheel by angleDelta eighths of a degree.
    void Wheel(int angleDelta)
    {
        const QPointF at(100, 100);
        QWheelEvent event(at, form->PerspectiveWindow->mapToGlobal(at), QPoint(),
            QPoint(0, angleDelta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(form->PerspectiveWindow, &event);
    }

    // Bezier on show, turned and zoomed by drags.
    void TurnAndZoom()
    {
        QTest::mouseClick(form->BezBut, Qt::LeftButton);
        QTest::mouseClick(form->RotBut, Qt::LeftButton);
        Drag({ 100, 100 }, { 140, 130 });
        QTest::mouseClick(form->MagBut, Qt::LeftButton);
        Drag({ 100, 100 }, { 100, 60 });
    }

    double DepthScale() const { return gl.Projection()[11] / startProjection[11]; }

    void SetUp() override
    {
        RecordedForm::SetUp();
        startProjection = gl.Projection();
    }

    RecordingGl::Matrix startProjection {};
};

TEST_F(ViewReset, ButtonAndHomeKeyRestoreTheStartMatricesAndDraw)
{
    ASSERT_EQ(form->ResetBut->toolTip(), "Reset view");
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    const std::function<void()> resets[] = {
        [&] { QTest::mouseClick(form->ResetBut, Qt::LeftButton); },
        [&] { QTest::keyClick(form.get(), Qt::Key_Home); },
        // with the keyboard focus in the view itself
        [&] { QTest::keyClick(form->PerspectiveWindow, Qt::Key_Home); },
    };
    for (const auto& reset : resets) {
        TurnAndZoom();
        ASSERT_NE(gl.ModelView(), StartModelView());
        ASSERT_NE(gl.Projection(), startProjection);
        Forget();

        reset();

        EXPECT_EQ(gl.ModelView(), StartModelView());
        EXPECT_EQ(gl.Projection(), startProjection);
        EXPECT_EQ(gl.CurrentMatrixMode(), static_cast<GLenum>(GL_MODELVIEW));
        EXPECT_EQ(Frames(), 1);
    }
}

TEST_F(ViewReset, HomeInAnEditBoxMovesItsCursorOnly)
{
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    TurnAndZoom();
    const RecordingGl::Matrix turned = gl.ModelView();
    form->Edit1->setFocus();
    form->Edit1->setCursorPosition(2);
    QTest::keyClick(form->Edit1, Qt::Key_Home);
    EXPECT_EQ(form->Edit1->cursorPosition(), 0);
    EXPECT_EQ(gl.ModelView(), turned);
}

TEST_F(ViewReset, TheWheelZoomsFifteenPixelsPerNotchInAnyMode)
{
    // Before a surface the wheel does nothing.
    Wheel(120);
    EXPECT_EQ(gl.Projection(), startProjection);
    EXPECT_EQ(Frames(), 0);

    QTest::mouseClick(form->BezBut, Qt::LeftButton);
    const double h = form->Perspective->height();
    double expected = 1.0;
    const struct {
        int angleDelta;
        double factor;
    } steps[] = {
        { 120, 1 - 30 / h }, // one notch away: nearer, as a move up
        { -240, 1 + 60 / h }, // two notches back: farther
        { 120 * 40, 0.5 }, // far beyond the clamp of one step
        { -120 * 40, 2.0 },
    };
    for (const auto& step : steps) {
        Forget();
        Wheel(step.angleDelta);
        expected *= step.factor;
        EXPECT_NEAR(DepthScale(), expected, 1e-12) << step.angleDelta;
        EXPECT_EQ(Frames(), 1);
        EXPECT_EQ(gl.CurrentMatrixMode(), static_cast<GLenum>(GL_PROJECTION));
    }
    EXPECT_FALSE(form->ZoomMode);
    EXPECT_FALSE(form->Recalc);
}

} // namespace
