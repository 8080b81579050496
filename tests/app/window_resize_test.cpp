#include "app/radio_group.h"
#include "form_fixtures.h"
#include "question_answers.h"
#include "view_pixels.h"

#include <QImage>
#include <QMenuBar>
#include <QScreen>
#include <QTemporaryDir>

namespace surfaces {

namespace {

// The client area (below the menu bar) for an outer size in the classic
// metrics the layout formulas use.
QSize ClientFor(int outerWidth, int outerHeight)
{
    return { outerWidth - TForm1::kFrameWidth, outerHeight - TForm1::kFrameHeight };
}

// Resizes the window so that its client area has the given size.
void ResizeClient(TForm1& form, QSize client)
{
    form.resize(client.width(), client.height() + form.menuBar()->height());
    QApplication::processEvents();
}

// The panels where LayoutPanels puts them for the outer size W x H.
void ExpectLayoutFor(const TForm1& form, int W, int H)
{
    EXPECT_EQ(form.ToolBar->geometry(), QRect(0, 0, W - 8, 41));
    EXPECT_EQ(form.Perspective->geometry(), QRect(0, 41, W - 191 - 9, H - 130));
    EXPECT_EQ(form.Oldalpanel->geometry(), QRect(W - 191 - 7, 41, 191, H - 130));
    EXPECT_EQ(form.Infopanel->geometry(), QRect(0, H - 89, W - 8, 41));
    // The status line and the info text stay inside the info panel, apart.
    EXPECT_LE(form.Label2->geometry().right(), form.Infopanel->width() - 1);
    EXPECT_FALSE(form.SeedLabel->geometry().intersects(form.Label2->geometry()));
}

class WindowResize : public RecordedForm {
protected:
    // The last viewport set, as x, y, width, height.
    std::vector<double> LastViewport() const
    {
        for (auto call = gl.Calls.rbegin(); call != gl.Calls.rend(); ++call)
            if (call->name == "Viewport")
                return call->args;
        return {};
    }
};

TEST_F(WindowResize, PanelsFollowTheFormulasAtEverySizeAndTheViewTakesTheRoom)
{
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    const struct {
        int W;
        int H;
    } sizes[] = { { 1000, 700 }, { 801, 601 }, { 1280, 1000 }, { 800, 600 } };
    for (const auto& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.W << " x " << size.H);
        ASSERT_LE(size.H - TForm1::kFrameHeight, screen.height());
        Forget();
        ResizeClient(*form, ClientFor(size.W, size.H));
        ASSERT_EQ(form->OuterWidth(), size.W);
        ASSERT_EQ(form->OuterHeight(), size.H);
        ExpectLayoutFor(*form, size.W, size.H);
        EXPECT_EQ(form->PerspectiveWindow->size(), form->Perspective->size());
        EXPECT_EQ(LastViewport(),
            (std::vector<double> { 0, 0, double(size.W - 200), double(size.H - 130) }));
    }
}

TEST_F(WindowResize, NeverGoesBelowTheClassicSize)
{
    ResizeClient(*form, QSize(400, 300));
    EXPECT_EQ(form->centralWidget()->size(), QSize(792, 554));
    ExpectLayoutFor(*form, 800, 600);
}

// Without a window manager on the test display, maximising is what the
// manager would do: the window takes the screen's free area.
TEST_F(WindowResize, MaximisedTheViewFillsTheScreenBesideTheSidePanel)
{
    form->setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    form->showMaximized();
    QApplication::processEvents();
    const int W = form->OuterWidth();
    const int H = form->OuterHeight();
    EXPECT_GT(W, 1200);
    ExpectLayoutFor(*form, W, H);
    EXPECT_TRUE(form->isMaximized());
}

TEST_F(WindowResize, RotationZoomAndPanSurviveAndTheSameSizeGivesTheSameMatrices)
{
    // Given a turned, zoomed and moved view
    form->BezButClick();
    form->RotButClick();
    ViewWindow* view = form->PerspectiveWindow;
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, { 100, 100 });
    QTest::mouseMove(view, { 140, 130 });
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, { 140, 130 });
    QTest::mousePress(view, Qt::MiddleButton, Qt::NoModifier, { 100, 100 });
    QTest::mouseMove(view, { 70, 120 });
    QTest::mouseRelease(view, Qt::MiddleButton, Qt::NoModifier, { 70, 120 });
    form->PerspectiveMouseWheel(360, 50, 60);
    const ViewState state = form->View().State;
    const RecordingGl::Matrix modelView = gl.ModelView();
    const RecordingGl::Matrix projection = gl.Projection();
    ASSERT_NE(modelView, StartModelView());

    // When the window grows and shrinks back
    ResizeClient(*form, ClientFor(1200, 900));
    // Then the orientation and the place are those of before, the
    // perspective has the new aspect and the same depth scale
    EXPECT_EQ(form->View().State, state);
    EXPECT_EQ(gl.ModelView(), modelView);
    EXPECT_EQ(gl.Projection()[5], projection[5]);
    EXPECT_EQ(gl.Projection()[11], projection[11]);
    EXPECT_NEAR(gl.Projection()[0], projection[5] / (1000.0 / 770.0), 1e-12);

    ResizeClient(*form, ClientFor(800, 600));
    EXPECT_EQ(gl.ModelView(), modelView);
    EXPECT_EQ(gl.Projection(), projection);
}

TEST_F(WindowResize, TheSavedPictureHasTheViewsSizeInDevicePixels)
{
    QuestionAnswers answers;
    QTemporaryDir folder;
    form->BezButClick();
    ResizeClient(*form, ClientFor(1000, 700));
    const QSize expected
        = (QSizeF(form->Perspective->size()) * form->PerspectiveWindow->devicePixelRatio())
              .toSize();
    // The view is drawn in the same device pixels
    EXPECT_EQ(LastViewport(),
        (std::vector<double> { 0, 0, double(expected.width()), double(expected.height()) }));

    answers.fileAnswer = SaveFileAnswer { folder.filePath("view.png"), {} };
    form->SavePicture1->trigger();
    ASSERT_TRUE(messages.shown.empty()) << messages.shown[0].text;
    const QImage picture(folder.filePath("view.png"));
    EXPECT_EQ(picture.size(), expected);
}

// With the screen scaled (the high-density run sets QT_SCALE_FACTOR), the
// viewport is in device pixels: the picture is as sharp as the screen.
TEST_F(WindowResize, HighDensityViewportIsThePanelTimesTheScale)
{
    const double scale = qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
        ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()
        : 1.0;
    EXPECT_DOUBLE_EQ(form->PerspectiveWindow->devicePixelRatio(), scale);
    Forget();
    ResizeClient(*form, ClientFor(900, 650));
    EXPECT_EQ(LastViewport(),
        (std::vector<double> { 0, 0, std::round(700 * scale), std::round(520 * scale) }));
}

using GrownView = ShownForm;

TEST_F(GrownView, TheSurfaceFillsAProportionallyLargerArea)
{
    // Given the solid Bezier surface at the start size
    form->Model->setItemIndex(2);
    form->BezButClick();
    const int before = CountPixels(GrabView(*form), Yellow);
    ASSERT_GT(before, 1000);

    // When the window grows, the view by a factor in height
    ResizeClient(*form, ClientFor(1200, 860));
    ASSERT_EQ(form->Perspective->size(), QSize(1000, 730));
    form->DrawScene();
    const int after = CountPixels(GrabView(*form), Yellow);

    // Then the surface's area grows with the square of the height (the
    // perspective keeps its vertical angle)
    const double expected = before * (730.0 / 470) * (730.0 / 470);
    EXPECT_NEAR(after, expected, 0.1 * expected);
}

} // namespace

} // namespace surfaces
