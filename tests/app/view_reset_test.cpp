#include "form_fixtures.h"

#include <QWheelEvent>
#include <array>
#include <cmath>
#include <functional>
#include <vector>

namespace surfaces {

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

    // Turns the view wheel by angleDelta eighths of a degree with the cursor
    // at at.
    void Wheel(int angleDelta, QPointF at = QPointF(100, 100))
    {
        QWheelEvent event(at, form->PerspectiveWindow->mapToGlobal(at), QPoint(),
            QPoint(0, angleDelta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(form->PerspectiveWindow, &event);
    }

    // A drag over nearly the whole height: one zoom step as far as a step
    // goes, either way.
    void MaximalDrag(bool out)
    {
        out ? Drag({ 100, 10 }, { 100, 460 }) : Drag({ 100, 460 }, { 100, 10 });
    }

    // Bezier on show, turned and zoomed by drags; zoom mode stays on.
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
    ASSERT_TRUE(form->ResetBut->toolTip().startsWith("Reset view"));
    ASSERT_EQ(form->ResetBut->accessibleName(), "Reset view");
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
        // and zoomed out far beyond the bound
        for (int i = 0; i < 40; ++i)
            MaximalDrag(true);
        ASSERT_NE(gl.ModelView(), StartModelView());
        ASSERT_NE(gl.Projection(), startProjection);
        Forget();

        reset();

        EXPECT_EQ(gl.ModelView(), StartModelView());
        EXPECT_EQ(gl.Projection(), startProjection);
        EXPECT_EQ(gl.CurrentMatrixMode(), static_cast<GLenum>(GL_MODELVIEW));
        EXPECT_EQ(Frames(), 1);
        // Nothing of the zoom beyond the bound is left: a step in and back
        // is the start view again.
        MaximalDrag(false);
        MaximalDrag(true);
        EXPECT_EQ(gl.Projection(), startProjection);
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

TEST_F(ViewReset, TheWheelZoomsByOneFactorPerNotchInAnyMode)
{
    // Before a surface the wheel does nothing.
    Wheel(120);
    EXPECT_EQ(gl.Projection(), startProjection);
    EXPECT_EQ(Frames(), 0);

    QTest::mouseClick(form->BezBut, Qt::LeftButton);
    // 2^(360/4096), about 1.063 per notch: near a drag of 15 pixels.
    const double notch = std::exp2(360.0 / 4096);
    double expected = 1.0;
    const struct {
        int angleDelta;
        double factor;
    } steps[] = {
        { 120, 1 / notch }, // one notch away: nearer, as a move up
        { -240, notch * notch }, // two notches back: farther
        { 120 * 40, 0.5 }, // far beyond the bound of one step
        { -120 * 40, 2.0 },
    };
    for (const auto& step : steps) {
        Forget();
        Wheel(step.angleDelta);
        expected *= step.factor;
        EXPECT_NEAR(DepthScale(), expected, 1e-12) << step.angleDelta;
        EXPECT_EQ(Frames(), 1);
        EXPECT_EQ(gl.CurrentMatrixMode(), static_cast<GLenum>(GL_MODELVIEW));
    }
    EXPECT_FALSE(form->ZoomMode);
    EXPECT_FALSE(form->Recalc);
}

TEST_F(ViewReset, ZoomingOutAndBackInGivesTheMatricesBackExactly)
{
    const struct {
        const char* kind;
        int count;
        std::function<void(bool out)> step;
    } kinds[] = {
        { "maximal drag", 2, [&](bool out) { MaximalDrag(out); } },
        { "wheel notch", 1, [&](bool out) { Wheel(out ? -120 : 120); } },
        { "wheel notch", 30, [&](bool out) { Wheel(out ? -120 : 120); } },
        { "wheel turn beyond one step's bound", 2,
            [&](bool out) { Wheel(out ? -120 * 40 : 120 * 40); } },
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(testing::Message() << kind.count << " x " << kind.kind);
        // Given a view turned and zoomed a little
        form->ResetButClick();
        TurnAndZoom();
        const RecordingGl::Matrix modelView = gl.ModelView();
        const RecordingGl::Matrix projection = gl.Projection();

        // When zoomed out, then in by as many steps
        for (int i = 0; i < kind.count; ++i)
            kind.step(true);
        ASSERT_GT(gl.Projection()[11] / projection[11], 1.05);
        for (int i = 0; i < kind.count; ++i)
            kind.step(false);

        // Then the matrices are those of the start, bit for bit
        EXPECT_EQ(gl.Projection(), projection);
        EXPECT_EQ(gl.ModelView(), modelView);
        Forget();
    }
}

TEST_F(ViewReset, AtABoundTheFirstStepBackZoomsAtOnce)
{
    QTest::mouseClick(form->BezBut, Qt::LeftButton);
    QTest::mouseClick(form->MagBut, Qt::LeftButton);
    for (const bool out : { true, false }) {
        SCOPED_TRACE(out ? "out" : "in");
        // Given a view zoomed far past its bound
        for (int i = 0; i < 30; ++i)
            MaximalDrag(out);
        const double atBound = DepthScale();

        // When one step goes back
        MaximalDrag(!out);

        // Then the view zooms by that step's whole factor
        EXPECT_NEAR(DepthScale(), out ? atBound / 2 : atBound * 2, 1e-9 * atBound);
    }
}

// The clip coordinates of a model point under the recorded matrices.
std::array<double, 4> Clip(const RecordingGl& gl, double x, double y, double z)
{
    const double object[4] = { x, y, z, 1 };
    double eye[4] = {}, clip[4] = {};
    for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 4; ++k)
            eye[r] += gl.ModelView()[k * 4 + r] * object[k];
    for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 4; ++k)
            clip[r] += gl.Projection()[k * 4 + r] * eye[k];
    return { clip[0], clip[1], clip[2], clip[3] };
}

bool InsideViewVolume(const std::array<double, 4>& c)
{
    return c[3] > 0 && std::abs(c[0]) <= c[3] && std::abs(c[1]) <= c[3] && std::abs(c[2]) <= c[3];
}

// Neither in front of the near plane nor behind the eye.
bool BeyondNearPlane(const std::array<double, 4>& c)
{
    return c[3] > 0 && c[2] >= -c[3];
}

TEST_F(ViewReset, AThousandZoomStepsKeepTheNetInTheViewVolume)
{
    QTest::mouseClick(form->BezBut, Qt::LeftButton);
    QTest::mouseClick(form->RotBut, Qt::LeftButton);
    // Rotating drags: none; a quarter tip, which puts the net's y along the
    // line of sight; the tip and an eighth turn, which puts its diagonal
    // there.
    const std::vector<std::array<QPoint, 2>> orientations[] = {
        {},
        { { QPoint(100, 100), QPoint(100, 280) } },
        { { QPoint(100, 100), QPoint(100, 280) }, { QPoint(100, 100), QPoint(190, 100) } },
    };
    for (const auto& turns : orientations)
        for (const bool out : { true, false }) {
            SCOPED_TRACE(testing::Message() << turns.size() << " turns, " << (out ? "out" : "in"));
            // Given the turned view
            form->ResetButClick();
            for (const auto& turn : turns)
                Drag(turn[0], turn[1]);

            // When zoomed by a thousand whole steps
            for (int i = 0; i < 1000; ++i) {
                // about the middle of the view, which zooms without a pan
                Wheel(out ? -120 * 40 : 120 * 40, QPointF(300, 235));
                Forget();
            }

            // Then, far out, the whole box of the net is in the view volume;
            // near, none of it is past the near plane and its centre is in
            // view
            for (const double x : { -1.0, 1.0 })
                for (const double y : { -1.0, 1.0 })
                    for (const double z : { -0.25, 0.25 }) {
                        const auto corner = Clip(gl, x, y, z);
                        EXPECT_TRUE(out ? InsideViewVolume(corner) : BeyondNearPlane(corner))
                            << x << ", " << y << ", " << z;
                    }
            EXPECT_TRUE(InsideViewVolume(Clip(gl, 0, 0, 0)));
        }
}

} // namespace

} // namespace surfaces
