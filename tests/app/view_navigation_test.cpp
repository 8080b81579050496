#include "form_fixtures.h"
#include "render/standard_views.h"

#include <QWheelEvent>
#include <cmath>
#include <functional>
#include <numbers>

namespace surfaces {

namespace {

using Matrix = RecordingGl::Matrix;

// The eye's view of a model point: normalised device coordinates under
// the recorded matrices.
std::array<double, 3> Ndc(const RecordingGl& gl, const Point3& p)
{
    const double object[4] = { p.x, p.y, p.z, 1 };
    double eye[4] = {}, clip[4] = {};
    for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 4; ++k)
            eye[r] += gl.ModelView()[k * 4 + r] * object[k];
    for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 4; ++k)
            clip[r] += gl.Projection()[k * 4 + r] * eye[k];
    return { clip[0] / clip[3], clip[1] / clip[3], clip[2] / clip[3] };
}

// The model-view matrix of the start distance with the rotation whose rows
// are the model's coordinates of the eye's x, y and z.
Matrix ModelViewWithRows(const Point3& x, const Point3& y, const Point3& z)
{
    Matrix m = StartModelView();
    const Point3 rows[] = { x, y, z };
    for (int r = 0; r < 3; ++r) {
        m[0 * 4 + r] = rows[r].x;
        m[1 * 4 + r] = rows[r].y;
        m[2 * 4 + r] = rows[r].z;
    }
    return m;
}

class ViewNavigation : public RecordedForm {
protected:
    void SetUp() override
    {
        RecordedForm::SetUp();
        startProjection = gl.Projection();
        form->BezButClick();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    // Presses with button at from, moves through the points, releases.
    void Drag(Qt::MouseButton button, Qt::KeyboardModifiers keys, QPoint from,
        std::initializer_list<QPoint> path)
    {
        ViewWindow* view = form->PerspectiveWindow;
        QTest::mousePress(view, button, keys, from);
        QPoint last = from;
        for (QPoint to : path) {
            QMouseEvent move(QEvent::MouseMove, QPointF(to), view->mapToGlobal(QPointF(to)),
                Qt::NoButton, button, keys);
            QApplication::sendEvent(view, &move);
            last = to;
        }
        QTest::mouseRelease(view, button, keys, last);
    }

    void Wheel(int angleDelta, QPointF at)
    {
        QWheelEvent event(at, form->PerspectiveWindow->mapToGlobal(at), QPoint(),
            QPoint(0, angleDelta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(form->PerspectiveWindow, &event);
    }

    // Where a model point shows in the view, in its pixels (y down).
    QPointF Pixel(const Point3& p) const
    {
        const auto ndc = Ndc(gl, p);
        return { (ndc[0] + 1) / 2 * form->Perspective->width(),
            (1 - ndc[1]) / 2 * form->Perspective->height() };
    }

    Matrix startProjection {};
};

TEST_F(ViewNavigation, KeysGiveTheViewsAlongTheAxesAndTheStartView)
{
    const struct {
        Qt::Key key;
        Matrix modelView;
    } views[] = {
        // front: x right, z up, looking along +y
        { Qt::Key_1, ModelViewWithRows({ 1, 0, 0 }, { 0, 0, 1 }, { 0, -1, 0 }) },
        // right: y right, z up, looking along -x
        { Qt::Key_3, ModelViewWithRows({ 0, 1, 0 }, { 0, 0, 1 }, { 1, 0, 0 }) },
        // top: x right, y up, looking down
        { Qt::Key_7, StartModelView() },
        { Qt::Key_0, StartModelView() },
    };
    for (const auto& view : views) {
        SCOPED_TRACE(QKeySequence(view.key).toString().toStdString());
        // Given a turned view, zoomed a little
        form->ResetButClick();
        form->RotButClick();
        Drag(Qt::LeftButton, Qt::NoModifier, { 100, 100 }, { { 131, 117 } });
        const bool start = view.key == Qt::Key_0;
        if (!start)
            form->PerspectiveMouseWheel(120);
        const Matrix zoomed = gl.Projection();
        Forget();

        // When the view's key is pressed
        QTest::keyClick(form.get(), view.key);

        // Then the orientation is the view's, the zoom stays (the start view
        // has the start zoom), and one frame shows it
        EXPECT_EQ(gl.ModelView(), view.modelView);
        EXPECT_EQ(gl.Projection(), start ? startProjection : zoomed);
        EXPECT_EQ(Frames(), 1);
    }
}

TEST_F(ViewNavigation, KeypadKeysAndTheViewMenuDoTheSame)
{
    QTest::keyClick(form.get(), Qt::Key_1, Qt::KeypadModifier);
    EXPECT_EQ(form->View().State.Rotation, kFrontView);
    form->RightView1->trigger();
    EXPECT_EQ(form->View().State.Rotation, kRightView);
    form->StartView1->trigger();
    EXPECT_EQ(form->View().State, ViewState {});
}

TEST_F(ViewNavigation, DigitsAndFTypedIntoABoxStayText)
{
    form->Edit1->setFocus();
    form->Edit1->clear();
    Forget();
    QTest::keyClicks(form->Edit1, "17");
    QTest::keyClick(form->Edit1, Qt::Key_F);
    EXPECT_EQ(form->Edit1->text(), "17f");
    EXPECT_EQ(form->View().State, ViewState {});
}

// A flat net seen from the top reaches y = +-1 at depth 4 for every x, so
// the fit is centred and its depth scale is 1 / (4 * 0.9 * tan 22.5 deg).
TEST_F(ViewNavigation, FitFramesAFlatNetFromTheTopWithTheExpectedMatrices)
{
    for (int i = 0; i < form->NetRows; ++i)
        for (int j = 0; j < form->NetCols; ++j)
            form->Net[i][j].z = 0;
    QTest::keyClick(form.get(), Qt::Key_F);

    const double scale = 1 / (4 * kFitMargin * std::tan(22.5 * std::numbers::pi / 180));
    EXPECT_NEAR(form->View().DepthScale(), scale, 1e-9);
    const Matrix modelView = gl.ModelView();
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(modelView[i], StartModelView()[i], 1e-12) << i;
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(gl.Projection()[i], startProjection[i] * (i >= 8 && i < 12 ? scale : 1.0),
            1e-9 * std::abs(startProjection[i]) + 1e-15)
            << i;
}

TEST_F(ViewNavigation, FitFramesTheNetTightlyInEveryView)
{
    const std::function<void()> views[] = {
        [&] { form->TopViewClick(); },
        [&] { form->FrontViewClick(); },
        [&] { form->RightViewClick(); },
        [&] {
            form->RotButClick();
            Drag(Qt::LeftButton, Qt::NoModifier, { 100, 100 }, { { 171, 153 } });
        },
    };
    for (std::size_t v = 0; v < std::size(views); ++v) {
        SCOPED_TRACE(v);
        // Given a view, moved and zoomed away from the net
        form->ResetButClick();
        views[v]();
        Drag(Qt::MiddleButton, Qt::NoModifier, { 300, 200 }, { { 420, 90 } });
        form->PerspectiveMouseWheel(-600);
        const Rotation3 rotation = form->View().State.Rotation;

        // When fitted
        form->FitClick();

        // Then the orientation stays, every net point is within the fitted
        // part of the view, and the net reaches it on both sides of one axis
        EXPECT_EQ(form->View().State.Rotation, rotation);
        double low[2] = { 1, 1 }, high[2] = { -1, -1 };
        for (int i = 0; i < form->NetRows; ++i)
            for (int j = 0; j < form->NetCols; ++j) {
                const auto ndc = Ndc(gl, form->Net[i][j]);
                for (int axis = 0; axis < 2; ++axis) {
                    low[axis] = std::min(low[axis], ndc[axis]);
                    high[axis] = std::max(high[axis], ndc[axis]);
                }
            }
        const double tolerance = 1e-6;
        for (int axis = 0; axis < 2; ++axis) {
            EXPECT_GE(low[axis], -kFitMargin - tolerance) << axis;
            EXPECT_LE(high[axis], kFitMargin + tolerance) << axis;
        }
        const int tight = high[0] - low[0] > high[1] - low[1] ? 0 : 1;
        EXPECT_NEAR(low[tight], -kFitMargin, tolerance);
        EXPECT_NEAR(high[tight], kFitMargin, tolerance);
    }
}

TEST_F(ViewNavigation, APanFollowsTheMouseAndThereAndBackGivesTheMatricesExactly)
{
    const struct {
        const char* what;
        void (TForm1::*mode)();
        Qt::MouseButton button;
        Qt::KeyboardModifiers keys;
    } pans[] = {
        { "middle drag in zoom mode", &TForm1::MagButClick, Qt::MiddleButton, Qt::NoModifier },
        { "middle drag in rotate mode", &TForm1::RotButClick, Qt::MiddleButton, Qt::NoModifier },
        { "Shift drag in rotate mode", &TForm1::RotButClick, Qt::LeftButton, Qt::ShiftModifier },
    };
    for (const auto& pan : pans) {
        SCOPED_TRACE(pan.what);
        // Given a turned and zoomed view
        form->ResetButClick();
        form->RotButClick();
        Drag(Qt::LeftButton, Qt::NoModifier, { 100, 100 }, { { 137, 121 } });
        form->PerspectiveMouseWheel(240, 200, 150);
        (form.get()->*pan.mode)();
        const Matrix modelView = gl.ModelView();
        const Matrix projection = gl.Projection();
        const QPointF origin = Pixel({ 0, 0, 0 });

        // When dragged by steps one way, the model's origin follows the mouse
        Drag(pan.button, pan.keys, { 300, 200 }, { { 307, 195 }, { 331, 160 }, { 352, 171 } });
        const QPointF moved = Pixel({ 0, 0, 0 });
        EXPECT_NEAR(moved.x() - origin.x(), 52, 1e-6);
        EXPECT_NEAR(moved.y() - origin.y(), -29, 1e-6);
        EXPECT_EQ(gl.Projection(), projection);

        // and by the same steps back, the matrices are those of before, bit
        // for bit
        Drag(pan.button, pan.keys, { 352, 171 }, { { 331, 160 }, { 307, 195 }, { 300, 200 } });
        EXPECT_EQ(gl.ModelView(), modelView);
        EXPECT_EQ(gl.Projection(), projection);
    }
}

TEST_F(ViewNavigation, TheWheelZoomsTowardTheCursorAndBackExactly)
{
    form->RotButClick();
    Drag(Qt::LeftButton, Qt::NoModifier, { 100, 100 }, { { 121, 140 } });
    const Matrix modelView = gl.ModelView();
    const Matrix projection = gl.Projection();
    // The model point shown under the cursor, at the depth of the origin: in
    // the turned view, the point of the plane through the origin facing the
    // eye. The rows of the rotation are the eye's axes in model coordinates.
    const QPointF cursor(123, 97);
    const double aspect = 600.0 / 470.0;
    const double tanHalf = std::tan(22.5 * std::numbers::pi / 180);
    const double eyeX = (2 * cursor.x() / 600 - 1) * 4 * tanHalf * aspect;
    const double eyeY = (1 - 2 * cursor.y() / 470) * 4 * tanHalf;
    const Point3 under(modelView[0] * eyeX + modelView[1] * eyeY,
        modelView[4] * eyeX + modelView[5] * eyeY, modelView[8] * eyeX + modelView[9] * eyeY);
    ASSERT_NEAR(Pixel(under).x(), cursor.x(), 1e-9);

    for (int notch = 0; notch < 12; ++notch) {
        Wheel(120, cursor);
        EXPECT_NEAR(Pixel(under).x(), cursor.x(), 1e-6) << notch;
        EXPECT_NEAR(Pixel(under).y(), cursor.y(), 1e-6) << notch;
    }
    EXPECT_LT(form->View().DepthScale(), 0.5);
    for (int notch = 0; notch < 12; ++notch)
        Wheel(-120, cursor);
    EXPECT_EQ(gl.ModelView(), modelView);
    EXPECT_EQ(gl.Projection(), projection);
}

TEST_F(ViewNavigation, PansStopAtTheirBound)
{
    form->MagButClick();
    for (int i = 0; i < 200; ++i)
        Drag(Qt::MiddleButton, Qt::NoModifier, { 1, 1 }, { { 591, 1 } });
    EXPECT_EQ(form->View().State.PanX, GlView::kMaxPan);
    EXPECT_EQ(form->View().State.PanY, 0);
    form->PerspectiveMouseWheel(-120 * 40);
    EXPECT_EQ(form->View().State.PanX, GlView::kMaxPan);
}

} // namespace

} // namespace surfaces
