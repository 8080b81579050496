#include "app/radio_group.h"
#include "app/tab_control.h"
#include "form_fixtures.h"

#include <QDialog>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace surfaces {

namespace {

// The analysis controls of the window: "Show span joints", "Headlight" and
// "Curvature range :", driving the frame's display options.
class AnalysisControls : public RecordedForm { };

TEST_F(AnalysisControls, HaveAccessibleNamesAndTakeKeyboardFocus)
{
    EXPECT_EQ(form->Joints->text(), "Show span joints");
    EXPECT_EQ(form->Headlight->text(), "Headlight");
    EXPECT_EQ(form->RangeEdit->accessibleName(), "Curvature range :");
    EXPECT_EQ(form->RangeLabel->buddy(), form->RangeEdit);
    for (QWidget* control : { static_cast<QWidget*>(form->Joints),
             static_cast<QWidget*>(form->Headlight), static_cast<QWidget*>(form->RangeEdit) })
        EXPECT_TRUE(control->focusPolicy() & Qt::TabFocus) << control->objectName().toStdString();
    // Tab runs from the last shading item over "Antialiased lines" to the
    // headlight and on to the box.
    EXPECT_EQ(form->Shader->item(1)->nextInFocusChain(), form->Antialias);
    EXPECT_EQ(form->Antialias->nextInFocusChain(), form->Headlight);
}

TEST_F(AnalysisControls, SetTheFrameOptionsAndRedraw)
{
    // Given the Cardinal surface in the Gaussian model
    form->CardClick();
    QTest::mouseClick(form->Tab->tabButton(2), Qt::LeftButton);
    form->Model->item(kGaussianModel)->click();
    EXPECT_EQ(form->Frame().Options.Model, kGaussianModel);
    EXPECT_EQ(form->Frame().Options.CurvatureRange, 0);

    // When the headlight is switched on, then the frame lights from the eye
    Forget();
    form->Headlight->click();
    EXPECT_TRUE(form->Frame().Options.Headlight);
    EXPECT_EQ(Frames(), 1);
    EXPECT_EQ(gl.CountCalls("GetDoublev"), 0);

    // When a range is typed, then it is the one in use; a text that is no
    // positive number is marked and the robust range is used
    const struct {
        const char* text;
        double range;
        bool marked;
    } cases[] = { { "2.5", 2.5, false }, { "", 0, false }, { "-1", 0, true }, { "abc", 0, true },
        { "0", 0, true } };
    for (const auto& c : cases) {
        form->RangeEdit->setText(QString::fromUtf8(c.text));
        EXPECT_EQ(form->Frame().Options.CurvatureRange, c.range) << c.text;
        EXPECT_EQ(form->RangeEdit->toolTip().contains("auto"), c.marked) << c.text;
    }

    // When the joints are switched on, then the 8 joint lines of the
    // Cardinal net are drawn over the model
    Forget();
    QTest::mouseClick(form->Tab->tabButton(0), Qt::LeftButton);
    form->Joints->click();
    EXPECT_TRUE(form->Frame().Options.ShowJoints);
    EXPECT_EQ(gl.CountCalls("LineWidth"), 2);
    const auto primitives = gl.Primitives();
    EXPECT_TRUE(std::any_of(primitives.begin(), primitives.end(),
        [](const auto& p) { return p.mode == GL_LINES && p.vertices.size() == 8u * 35 * 2; }));
}

// Surfaces > "Continuity report..." opens a window with the report of the
// surface on show, which follows the next surface chosen.
TEST_F(AnalysisControls, ContinuityReportFollowsTheSurface)
{
    EXPECT_EQ(form->ContinuityReport1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_R));
    form->CardClick();
    form->ContinuityReport1->trigger();
    ASSERT_NE(form->ContinuityWindow, nullptr);
    EXPECT_TRUE(form->ContinuityWindow->isVisible());
    EXPECT_EQ(form->ContinuityText->accessibleName(), "Continuity report");
    const QString cardinal = form->ContinuityText->toPlainText();
    EXPECT_TRUE(cardinal.contains("surface: cardinal"));
    EXPECT_EQ(cardinal.count(" C1"), 8);

    form->BezButClick();
    EXPECT_TRUE(form->ContinuityText->toPlainText().contains("one polynomial piece"));
    form->ContinuityWindow->close();
}

} // namespace

} // namespace surfaces
