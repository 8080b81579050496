#include "app/probe_page.h"
#include "app/radio_group.h"
#include "app/tab_control.h"
#include "form_fixtures.h"
#include "question_answers.h"
#include "render/screen_pick.h"
#include "surfaces/curvature.h"
#include "surfaces/surface_partials.h"

#include <QComboBox>
#include <QRadioButton>
#include <QSlider>

namespace surfaces {

namespace {

class Probe : public ShownForm {
protected:
    void ChooseCompare(SurfaceKind kind)
    {
        QComboBox* box = form->ProbeControls->CompareWith;
        box->setCurrentIndex(box->findData(static_cast<int>(kind)));
    }
    // Types into a box of the page, which is enabled while its tab is chosen.
    void Type(QLineEdit* box, const QString& text)
    {
        QTest::mouseClick(form->Tab->tabButton(TForm1::kProbeTab), Qt::LeftButton);
        box->selectAll();
        QTest::keyClicks(box, text);
    }
};

TEST_F(Probe, AClickInProbeModeSetsTheNearestSample)
{
    // Given a turned Bezier surface in probe mode
    QTest::mouseClick(form->BezBut, Qt::LeftButton);
    form->View().Turn(20, -40);
    form->DrawScene();
    QTest::mouseClick(form->ProbeBut, Qt::LeftButton);
    EXPECT_TRUE(form->ProbeMode);
    EXPECT_EQ(form->Label2->text(), "Probing ...");
    EXPECT_TRUE(form->ProbeControls->ProbeShown());
    // whose page, with the readout of the probed point, shows in place of the surfaces page
    EXPECT_EQ(form->Tab->currentIndex(), TForm1::kProbeTab);
    EXPECT_TRUE(form->ProbeInfo->isVisible());
    EXPECT_FALSE(form->Surface->isVisible());

    // The picking projection is the one GL was given
    const Point3& sample = form->Samp[10][20];
    const ScreenPoint at = ProjectToScreen(form->PickingView(), sample);
    ASSERT_TRUE(at.visible);

    // When the view is clicked at the sample's picture
    QTest::mouseClick(form->PerspectiveWindow, Qt::LeftButton, Qt::NoModifier,
        QPoint(qRound(at.x), qRound(at.y)));

    // Then the probe stands on that sample, which is the surface's point there
    EXPECT_EQ(form->ProbeControls->U(), 10.0 / 35);
    EXPECT_EQ(form->ProbeControls->V(), 20.0 / 35);
    EXPECT_EQ(form->ProbeControls->UEdit->text(), QString::number(10.0 / 35, 'g', 6));
    EXPECT_TRUE(form->ProbeInfo->text().startsWith(QStringLiteral("u 0.285714 v 0.571429\nP (")))
        << form->ProbeInfo->text().toStdString();
    // with the exact curvatures of the point
    const auto form10 = MakePartialsForm(*form, form->SurfKind);
    ASSERT_TRUE(form10);
    const Curvatures c = CurvaturesOf(form10->At(10.0 / 35, 20.0 / 35));
    EXPECT_TRUE(form->ProbeInfo->text().contains(
        QStringLiteral("\nK %1 H %2")
            .arg(QString::number(c.K, 'g', 6), QString::number(c.H, 'g', 6))))
        << form->ProbeInfo->text().toStdString();
    // and the rotation of the view is untouched by the click
    EXPECT_FALSE(form->RotateMode);

    // The rotate mode ends the probe mode
    QTest::mouseClick(form->RotBut, Qt::LeftButton);
    EXPECT_FALSE(form->ProbeMode);
}

TEST_F(Probe, ProbeAndCompareSurviveGenerate)
{
    // Given a probed, compared Coons surface
    QTest::mouseClick(form->CoonsButton, Qt::LeftButton);
    ProbePage* page = form->ProbeControls;
    page->ShowProbe->setChecked(true);
    Type(page->UEdit, QStringLiteral("0.3"));
    Type(page->VEdit, QStringLiteral("0.6"));
    ChooseCompare(kBezier);
    form->DrawScene();
    const QString before = page->DeviationLabel->text();
    ASSERT_TRUE(before.startsWith(QStringLiteral("max D "))) << before.toStdString();
    EXPECT_EQ(page->USlider->value(), 300);

    // When a new net is generated, from another seed
    const std::uint32_t previous = form->Seed;
    QuestionAnswers answers;
    answers.textAnswer = QString::number(previous + 1);
    form->GenerateFromSeed1->trigger();
    ASSERT_EQ(form->Seed, previous + 1);

    // Then the probe keeps its u, v and the comparison is of the new net
    EXPECT_EQ(page->U(), 0.3);
    EXPECT_EQ(page->V(), 0.6);
    const SurfaceEngine* other = page->ComparedSurface();
    ASSERT_TRUE(other);
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j)
            EXPECT_EQ(other->Net[i][j].z, form->Net[i][j].z);
    EXPECT_NE(page->DeviationLabel->text(), before);
    EXPECT_EQ(page->CurrentDeviation()->max, SchemeDeviation(*form, kCoons, kBezier).max);
}

TEST_F(Probe, TheTriangleCutsVAndShowsW)
{
    ProbePage* page = form->ProbeControls;
    page->SetParameters(0.7, 0.6);
    QTest::mouseClick(form->TriBez, Qt::LeftButton);
    form->DrawScene();
    const auto shown = page->ShownParameters();
    EXPECT_EQ(shown[0], 0.7);
    EXPECT_DOUBLE_EQ(shown[1], 0.3);
    EXPECT_TRUE(page->WLabel->text().startsWith(QStringLiteral("w = 1 - u - v = ")));
    // the stored v is kept for the other kinds
    EXPECT_EQ(page->V(), 0.6);
    QTest::mouseClick(form->BezBut, Qt::LeftButton);
    EXPECT_EQ(page->ShownParameters()[1], 0.6);
    EXPECT_EQ(page->WLabel->text(), QString());
}

// The box is read at every key: a text that is no number in [0, 1] keeps the
// last value in use, and the box names it.
TEST_F(Probe, ABoxTextOutsideTheRangeKeepsTheValueInUseAndIsMarked)
{
    ProbePage* page = form->ProbeControls;
    const struct {
        const char* text;
        double inUse; // after the last key
    } cases[] = { { "abc", 0.25 }, { "1.5", 1 }, { "0.5x", 0.5 }, { "nan", 0.25 } };
    for (const auto& c : cases) {
        page->SetParameters(0.25, 0.5);
        Type(page->UEdit, QString::fromLatin1(c.text));
        EXPECT_EQ(page->U(), c.inUse) << c.text;
        EXPECT_TRUE(page->UEdit->toolTip().startsWith(
            QStringLiteral("using ") + QString::number(c.inUse) + QLatin1Char('\n')))
            << c.text;
        EXPECT_EQ(page->V(), 0.5) << c.text;
    }
    Type(page->UEdit, QStringLiteral("0.75"));
    EXPECT_EQ(page->U(), 0.75);
    EXPECT_FALSE(page->UEdit->toolTip().startsWith(QStringLiteral("using ")));
    EXPECT_EQ(page->USlider->value(), 750);
}

TEST_F(Probe, ThePageIsTheFourthTabAndReachedByTab)
{
    QTest::mouseClick(form->Tab->tabButton(TForm1::kProbeTab), Qt::LeftButton);
    EXPECT_TRUE(form->ProbeControls->isVisible());
    EXPECT_FALSE(form->Surface->isVisible());
    QWidget* chain[] = { form->ProbeControls->ShowProbe, form->ProbeControls->UEdit,
        form->ProbeControls->USlider, form->ProbeControls->VEdit, form->ProbeControls->VSlider,
        form->ProbeControls->CompareWith, form->ProbeControls->DeviationColours,
        form->ProbeControls->SixUp };
    for (std::size_t i = 1; i < std::size(chain); ++i) {
        QWidget* next = chain[i - 1]->nextInFocusChain();
        while (!(next->focusPolicy() & Qt::TabFocus))
            next = next->nextInFocusChain();
        EXPECT_EQ(next, chain[i]) << i;
        EXPECT_FALSE(
            chain[i]->accessibleName().isEmpty() && chain[i]->property("text").toString().isEmpty())
            << i;
    }
}

} // namespace

} // namespace surfaces

#include "render/six_up.h"
#include "view_pixels.h"

namespace surfaces {

namespace {

class SixUpView : public RecordedForm { };

TEST_F(SixUpView, SixTilesOfTheNetTurnTogether)
{
    // Given the Bezier surface with the six-up view switched on
    QTest::mouseClick(form->BezBut, Qt::LeftButton);
    form->ProbeControls->SixUp->setChecked(true);
    Forget();

    // When the view is turned
    form->View().Turn(25, -30);
    form->DrawScene();

    // Then one frame shows six tiles, each a full grid of its kind (the
    // triangle only its 666 samples), all with the view's one rotation
    EXPECT_EQ(Frames(), 1);
    const SixUpLayout layout
        = SixUpLayoutFor(form->Perspective->width(), form->Perspective->height());
    int tiles = 0;
    for (const GlCall& call : gl.Calls)
        if (call.name == "Viewport" && call.args[2] == layout.tileWidth
            && call.args[3] == layout.tileHeight)
            ++tiles;
    EXPECT_EQ(tiles, 6);
    std::vector<int> dotted;
    for (const auto& primitive : gl.Primitives())
        if (primitive.mode == GL_POINTS && primitive.vertices.size() > 100)
            dotted.push_back(static_cast<int>(primitive.vertices.size()));
    // the frame's own surface first, then the six tiles, then the titles' pixels
    int titlePixels = 0;
    for (int k = 0; k < 6; ++k)
        titlePixels += static_cast<int>(TitlePixels(SixUpTitle(static_cast<SurfaceKind>(k)),
            layout.TileX(k) + kSixUpTitleMargin, kSixUpTitleMargin,
            layout.TileX(k) + layout.cellWidth)
                                            .size());
    EXPECT_EQ(dotted, (std::vector<int> { 1296, 1296, 666, 1296, 1296, 1296, 1296, titlePixels }));
    // And the view's own matrices are loaded again for the next frame
    const auto& m = gl.ModelView();
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            EXPECT_EQ(m[column * 4 + row], form->View().State.Rotation[column * 3 + row]);
}

class SixUpPixels : public ShownForm { };

TEST_F(SixUpPixels, TitlesAndSurfacesShowInTheirCells)
{
    QTest::mouseClick(form->Button2, Qt::LeftButton);
    QTest::mouseClick(form->Model->item(2), Qt::LeftButton);
    form->ProbeControls->SixUp->setChecked(true);
    const QImage view = GrabView(*form);
    const SixUpLayout layout = SixUpLayoutFor(view.width(), view.height());
    for (int k = 0; k < 6; ++k) {
        int yellow = 0, title = 0;
        for (int y = layout.TileY(k); y < layout.TileY(k) + layout.tileHeight; ++y)
            for (int x = layout.TileX(k); x < layout.TileX(k) + layout.tileWidth; ++x) {
                const QRgb p = view.pixel(x, y);
                yellow += qRed(p) > 60 && qGreen(p) > 60 && qBlue(p) < 10;
            }
        for (int y = (k / 3) * layout.cellHeight; y < layout.TileY(k); ++y)
            for (int x = layout.TileX(k); x < layout.TileX(k) + layout.cellWidth; ++x)
                title += qGray(view.pixel(x, y)) > 150;
        EXPECT_GT(yellow, 500) << k;
        EXPECT_GT(title, 20) << k;
    }
}

} // namespace

} // namespace surfaces
