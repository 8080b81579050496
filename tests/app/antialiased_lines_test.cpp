#include "app/radio_group.h"
#include "app/tab_control.h"
#include "form_fixtures.h"

#include <QRadioButton>

namespace surfaces {

namespace {

// The "Antialiased lines" box on the OpenGL page, which is opened first.
class AntialiasedLines : public RecordedForm {
protected:
    void SetUp() override
    {
        RecordedForm::SetUp();
        form->BezBut->click();
        QTest::mouseClick(form->Tab->tabButton(2), Qt::LeftButton);
        form->Model->item(1)->click(); // "Wire"
        Forget();
    }

    // A click on the box's indicator.
    void ClickBox()
    {
        QTest::mouseClick(
            form->Antialias, Qt::LeftButton, {}, QPoint(6, form->Antialias->height() / 2));
    }

    // The GL_LINE_SMOOTH switches of the calls so far, in order: true for on.
    std::vector<bool> Switches() const
    {
        std::vector<bool> switches;
        for (const GlCall& c : gl.Calls)
            if ((c.name == "Enable" || c.name == "Disable") && c.args.at(0) == GL_LINE_SMOOTH)
                switches.push_back(c.name == "Enable");
        return switches;
    }
};

TEST_F(AntialiasedLines, IsTickedNamedAndReachedByTabAfterTheShading)
{
    ASSERT_NE(form->Antialias, nullptr);
    EXPECT_EQ(form->Antialias->text(), "Antialiased lines");
    EXPECT_TRUE(form->Antialias->isChecked());
    EXPECT_EQ(form->Antialias->accessibleName(), "Antialiased lines");
    EXPECT_FALSE(form->Antialias->toolTip().isEmpty());
    EXPECT_TRUE(form->Antialias->isVisibleTo(form->OpenGL));

    // Tab from the last shading item reaches it, and the space bar unticks it
    QWidget* next = form->Shader->item(1)->nextInFocusChain();
    while (!(next->focusPolicy() & Qt::TabFocus))
        next = next->nextInFocusChain();
    EXPECT_EQ(next, form->Antialias);
    QTest::keyClick(form->Antialias, Qt::Key_Space);
    EXPECT_FALSE(form->Antialias->isChecked());
    EXPECT_EQ(Switches(), std::vector<bool> { false });
    EXPECT_EQ(Frames(), 1);
}

TEST_F(AntialiasedLines, UntickedDrawsTheWireWithoutSmoothingUntilTickedAgain)
{
    // When the box is unticked
    ClickBox();

    // Then one frame switches smoothing off before it draws the wire
    EXPECT_EQ(Frames(), 1);
    EXPECT_FALSE(form->Frame().Options.SmoothLines);
    EXPECT_EQ(Switches(), std::vector<bool> { false });
    EXPECT_GT(gl.CountVertices(GL_LINES), 0);

    // And later frames, solid ones too, leave it off
    Forget();
    form->Model->item(2)->click();
    form->Model->item(1)->click();
    EXPECT_EQ(Frames(), 2);
    EXPECT_TRUE(Switches().empty());

    // And ticked again, smoothing is on again
    Forget();
    ClickBox();
    EXPECT_EQ(Switches(), std::vector<bool> { true });
    EXPECT_TRUE(form->Frame().Options.SmoothLines);
}

} // namespace

} // namespace surfaces
