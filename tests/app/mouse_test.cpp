#include "form_fixtures.h"
#include "view_pixels.h"

#include <QResizeEvent>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace surfaces {

namespace {

class Navigation : public ShownForm {
protected:
    // Presses at from, moves to each point in turn and releases there.
    void Drag(
        QPoint from, std::initializer_list<QPoint> path, Qt::MouseButton button = Qt::LeftButton)
    {
        ViewWindow* view = form->PerspectiveWindow;
        QTest::mousePress(view, button, Qt::NoModifier, from);
        QPoint last = from;
        for (QPoint to : path) {
            QTest::mouseMove(view, to);
            last = to;
        }
        QTest::mouseRelease(view, button, Qt::NoModifier, last);
    }

    void ChooseBezierAnd(QToolButton* mode)
    {
        QTest::mouseClick(form->BezBut, Qt::LeftButton);
        QTest::mouseClick(mode, Qt::LeftButton);
    }
};

TEST_F(Navigation, ModeButtonsAndDragsDoNothingBeforeASurface)
{
    QTest::mouseClick(form->RotBut, Qt::LeftButton);
    QTest::mouseClick(form->MagBut, Qt::LeftButton);
    EXPECT_EQ(form->Label2->text(), "Choose a surface first");
    EXPECT_FALSE(form->RotateMode);
    EXPECT_FALSE(form->ZoomMode);

    const GlMatrix projection = Matrix(GL_PROJECTION_MATRIX);
    Drag({ 100, 100 }, { { 160, 40 } });
    EXPECT_FALSE(ButtonDown);
    EXPECT_EQ(form->MouseX, 0);
    ExpectNear(Matrix(GL_MODELVIEW_MATRIX), StartModelView());
    ExpectNear(Matrix(GL_PROJECTION_MATRIX), projection);
}

TEST_F(Navigation, ModeButtonsExcludeEachOther)
{
    ChooseBezierAnd(form->RotBut);
    EXPECT_EQ(form->Label2->text(), "Rotating ...");
    EXPECT_TRUE(form->RotateMode);
    EXPECT_FALSE(form->ZoomMode);
    QTest::mouseClick(form->MagBut, Qt::LeftButton);
    EXPECT_EQ(form->Label2->text(), "Zooming ...");
    EXPECT_TRUE(form->ZoomMode);
    EXPECT_FALSE(form->RotateMode);
}

// The middle button pans instead (view_navigation_test).
TEST_F(Navigation, HorizontalDragTurnsAboutTheScreenVerticalWithTheLeftOrRightButton)
{
    ChooseBezierAnd(form->RotBut);
    for (Qt::MouseButton button : { Qt::LeftButton, Qt::RightButton }) {
        form->ResetButClick();
        // Six pixels to the right: three degrees about the y axis.
        Drag({ 100, 100 }, { { 106, 100 } }, button);
        const double angle = 3 * std::numbers::pi / 180;
        GlMatrix expected = StartModelView();
        expected[0] = std::cos(angle);
        expected[2] = -std::sin(angle);
        expected[8] = std::sin(angle);
        expected[10] = std::cos(angle);
        ExpectNear(Matrix(GL_MODELVIEW_MATRIX), expected);
        EXPECT_EQ(form->MouseX, 106);
    }
    EXPECT_FALSE(form->Recalc);
}

TEST_F(Navigation, VerticalDragTipsAboutTheScreenHorizontal)
{
    ChooseBezierAnd(form->RotBut);
    Drag({ 100, 100 }, { { 100, 104 } });
    const double angle = 2 * std::numbers::pi / 180;
    GlMatrix expected = StartModelView();
    expected[5] = std::cos(angle);
    expected[6] = std::sin(angle);
    expected[9] = -std::sin(angle);
    expected[10] = std::cos(angle);
    ExpectNear(Matrix(GL_MODELVIEW_MATRIX), expected);
}

// The depth column of the projection (elements 8 to 11) carries the zoom.
double DepthScale(const GlMatrix& now, const GlMatrix& start)
{
    return now[11] / start[11];
}

TEST_F(Navigation, ZoomStepsScaleTheDepthByTheMoveOverTheViewHeight)
{
    ASSERT_EQ(form->Perspective->height(), 470);
    ChooseBezierAnd(form->MagBut);
    const GlMatrix start = Matrix(GL_PROJECTION_MATRIX);

    QTest::mousePress(form->PerspectiveWindow, Qt::LeftButton, Qt::NoModifier, { 100, 200 });
    QTest::mouseMove(form->PerspectiveWindow, { 100, 190 });
    EXPECT_NEAR(DepthScale(Matrix(GL_PROJECTION_MATRIX), start), 1 - 20.0 / 470, 1e-6);
    QTest::mouseMove(form->PerspectiveWindow, { 100, 200 });
    const double upThenDown = (1 - 20.0 / 470) * (1 + 20.0 / 470);
    EXPECT_NEAR(DepthScale(Matrix(GL_PROJECTION_MATRIX), start), upThenDown, 1e-6);
    QTest::mouseMove(form->PerspectiveWindow, { 150, 200 });
    EXPECT_NEAR(DepthScale(Matrix(GL_PROJECTION_MATRIX), start), upThenDown, 1e-6);
    QTest::mouseRelease(form->PerspectiveWindow, Qt::LeftButton, Qt::NoModifier, { 150, 200 });

    // Released: moves no longer zoom.
    QTest::mouseMove(form->PerspectiveWindow, { 150, 20 });
    EXPECT_NEAR(DepthScale(Matrix(GL_PROJECTION_MATRIX), start), upThenDown, 1e-6);
}

TEST_F(Navigation, OneHugeZoomStepIsClampedSoDepthNeverVanishes)
{
    ChooseBezierAnd(form->MagBut);
    const GlMatrix start = Matrix(GL_PROJECTION_MATRIX);
    Drag({ 100, 460 }, { { 100, 0 } });
    EXPECT_NEAR(DepthScale(Matrix(GL_PROJECTION_MATRIX), start), 0.5, 1e-6);
    Drag({ 100, 0 }, { { 100, 200 } });
    const double unclamped = 1 + 400.0 / 470;
    EXPECT_NEAR(DepthScale(Matrix(GL_PROJECTION_MATRIX), start), 0.5 * unclamped, 1e-6);
    Drag({ 100, 0 }, { { 100, 469 } });
    EXPECT_NEAR(DepthScale(Matrix(GL_PROJECTION_MATRIX), start), 0.5 * unclamped * 2, 1e-6);
}

// The pixels in which two pictures differ; all of them for pictures of
// different sizes.
int DifferingPixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return std::max(a.width() * a.height(), b.width() * b.height());
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            count += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    return count;
}

TEST_F(Navigation, ThirtyNotchesOutAndInShowTheStartPictureAgain)
{
    // Given the Bezier surface on show, as every frame after the first one
    // shows it (the control points are lit by the last frame's light)
    ChooseBezierAnd(form->MagBut);
    form->DrawScene();
    const QImage start = GrabView(*form);
    ASSERT_GT(CountPixels(start, Yellow), 0);
    const GlMatrix projection = Matrix(GL_PROJECTION_MATRIX);
    const auto notches = [&](int angleDelta) {
        for (int i = 0; i < 30; ++i)
            form->PerspectiveMouseWheel(angleDelta);
    };

    for (const int out : { -120, 120 }) {
        // When turned 30 notches one way and 30 back
        notches(out);
        ASSERT_NE(Matrix(GL_PROJECTION_MATRIX), projection);
        notches(-out);

        // Then the picture is the start one, pixel for pixel, from the same
        // projection
        EXPECT_EQ(DifferingPixels(GrabView(*form), start), 0) << out;
        EXPECT_EQ(Matrix(GL_PROJECTION_MATRIX), projection);
    }
}

TEST_F(Navigation, AtEitherBoundTheSurfaceStaysInViewAndZoomsBackAtOnce)
{
    ChooseBezierAnd(form->MagBut);
    // Drags over nearly the whole height, each one step as far as a step
    // goes.
    const auto drag = [&](bool out) {
        out ? Drag({ 100, 10 }, { { 100, 460 } }) : Drag({ 100, 460 }, { { 100, 10 } });
    };
    for (const bool out : { true, false }) {
        // When zoomed as far as the view goes
        for (int i = 0; i < 30; ++i)
            drag(out);

        // Then the surface is still there
        const QImage atBound = GrabView(*form);
        EXPECT_GT(CountPixels(atBound, Yellow), 0) << (out ? "far out" : "near");
        // and the first drag back changes the picture
        drag(!out);
        EXPECT_GT(DifferingPixels(GrabView(*form), atBound), 0);
    }
}

TEST_F(Navigation, AResizeEventKeepsRotationAndZoom)
{
    ChooseBezierAnd(form->RotBut);
    const GlMatrix projection = Matrix(GL_PROJECTION_MATRIX);
    Drag({ 100, 100 }, { { 140, 130 } });
    QTest::mouseClick(form->MagBut, Qt::LeftButton);
    Drag({ 100, 100 }, { { 100, 60 } });

    const GlMatrix turned = Matrix(GL_MODELVIEW_MATRIX);
    const GlMatrix zoomed = Matrix(GL_PROJECTION_MATRIX);
    ASSERT_NE(turned, StartModelView());
    ASSERT_NE(zoomed, projection);

    QResizeEvent resize(form->size(), form->size());
    QApplication::sendEvent(form.get(), &resize);

    EXPECT_EQ(Matrix(GL_MODELVIEW_MATRIX), turned);
    EXPECT_EQ(Matrix(GL_PROJECTION_MATRIX), zoomed);
}

} // namespace

} // namespace surfaces
