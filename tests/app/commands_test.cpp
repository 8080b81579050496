/*
 * Works the window through clicks, typed text, the slider and menu entries, and checks what each
 * command leaves behind in the form, the recorded GL calls and the frame count. Many tests share
 * one pattern: bring the form into a known state, call Forget() so that earlier drawing does not
 * count, act, then compare. Recalc shows whether the input has been used: these tests expect it
 * false once a surface is evaluated and true while a new net or an unusable parameter text has led
 * to no evaluation.
 */
#include "app/radio_group.h"
#include "app/tab_control.h"
#include "form_fixtures.h"
#include "surfaces/parameter_rules.h"

#include <QLocale>
#include <QRadioButton>

namespace surfaces {

namespace {

using Commands = RecordedForm;

// The ampersand marks the menu's mnemonic letter and is part of the text compared. The entry's
// text must match exactly; without a match the result is null.
QAction* SurfacesMenuEntry(TForm1& form, const QString& text)
{
    for (QAction* top : form.menuBar()->actions())
        if (top->text() == "S&urfaces")
            for (QAction* action : top->menu()->actions())
                if (action->text() == text)
                    return action;
    return nullptr;
}

// Clicks a radio item on its indicator (the item's middle may lie beyond its
// text, where a click does not count).
void ClickItem(QRadioButton* item)
{
    QTest::mouseClick(item, Qt::LeftButton, {}, QPoint(6, item->height() / 2));
}

// Switches the side panel to a page the way the user does.
void ClickTab(TForm1& form, int index)
{
    QTest::mouseClick(form.Tab->tabButton(index), Qt::LeftButton);
}

TEST_F(Commands, EachSurfaceButtonAndMenuEntryEvaluatesItsKind)
{
    struct Case {
        // The object name that findChild looks up, not the caption on the button.
        const char* button;
        const char* menuEntry;
        int kind;
    };
    const Case cases[] = {
        { "BezBut", "Bezier", kBezier },
        { "TriBez", "Triang. Bezier", kTriangularBezier },
        { "Card", "Card. surface", kCardinal },
        { "Button2", "Beta Spline Surface", kBetaSpline },
        { "BSpline", "B-Spline", kBSpline },
        { "CoonsButton", "Coonses surface", kCoons },
    };
    for (const Case& c : cases) {
        // Given another kind on show, when the button is clicked
        form->SetSurfKind(c.kind == kCoons ? kBezier : kCoons);
        // The starting kind is kBezier for the Coons row and kCoons for the others, so the click
        // has to change it. Whatever setting that kind drew is dropped here, which leaves one
        // frame to count.
        Forget();
        QTest::mouseClick(form->findChild<QPushButton*>(c.button), Qt::LeftButton);
        // then that kind is evaluated in one frame
        EXPECT_EQ(form->SurfKind, c.kind) << c.button;
        EXPECT_FALSE(form->Recalc) << c.button;
        EXPECT_EQ(Frames(), 1) << c.button;

        form->SetSurfKind(c.kind == kCoons ? kBezier : kCoons);
        Forget();
        SurfacesMenuEntry(*form, c.menuEntry)->trigger();
        EXPECT_EQ(form->SurfKind, c.kind) << c.menuEntry;
        EXPECT_FALSE(form->Recalc) << c.menuEntry;
        EXPECT_EQ(Frames(), 1) << c.menuEntry;
    }
}

TEST_F(Commands, EnterPressesTheBezierButton)
{
    // Keyboard focus takes effect only in an active window, hence the wait. The key goes to the
    // density box, not to the button, so the test covers the way from there to the button.
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->Edit1->setFocus();
    QTest::keyClick(form->Edit1, Qt::Key_Return);
    EXPECT_EQ(form->SurfKind, kBezier);
}

TEST_F(Commands, ParameterControlsServeOnlyTheirSurface)
{
    // Relies on the kinds being consecutive values from kBezier to kCoons.
    for (int kind = kBezier; kind <= kCoons; ++kind) {
        form->SetSurfKind(SurfaceKind(kind));
        const bool cardinal = kind == kCardinal;
        const bool betaSpline = kind == kBetaSpline;
        // The Func page is itself disabled while another tab is open, which would make isEnabled()
        // false for its controls. Asking relative to the page leaves that out and shows the
        // control's own setting.
        EXPECT_EQ(form->Panel2->isEnabledTo(form->Func), cardinal) << kind;
        EXPECT_EQ(form->ScrollA->isEnabledTo(form->Func), cardinal) << kind;
        EXPECT_EQ(form->Panel1->isEnabledTo(form->Func), betaSpline) << kind;
        EXPECT_EQ(form->Edit2->isEnabledTo(form->Func), betaSpline) << kind;
        EXPECT_EQ(form->Edit3->isEnabledTo(form->Func), betaSpline) << kind;
    }
}

TEST_F(Commands, ParameterControlsAreUsableOnTheirPage)
{
    QTest::mouseClick(form->Card, Qt::LeftButton);
    ClickTab(*form, 1);
    // With the page open, isEnabled() gives the state the user meets, page included.
    EXPECT_TRUE(form->ScrollA->isEnabled());
    EXPECT_FALSE(form->Edit2->isEnabled());
    ClickTab(*form, 0);
    QTest::mouseClick(form->BezBut, Qt::LeftButton);
    ClickTab(*form, 1);
    EXPECT_FALSE(form->ScrollA->isEnabled());
    EXPECT_EQ(form->ScrollA->value(), 50);
}

TEST_F(Commands, GenerateBeforeASurfaceBuildsANetAndDrawsNothing)
{
    Point3** before = form->Net;
    ASSERT_NE(before, nullptr);
    QTest::mouseClick(form->gen, Qt::LeftButton);
    EXPECT_NE(form->Net, nullptr);
    // No surface has been chosen yet, so the new net stays unevaluated and Recalc remains set.
    EXPECT_TRUE(form->Recalc);
    EXPECT_TRUE(gl.Calls.empty());
    EXPECT_EQ(Frames(), 0);
}

TEST_F(Commands, GenerateAfterASurfaceEvaluatesItOverTheNewNet)
{
    QTest::mouseClick(form->BezBut, Qt::LeftButton);
    Forget();
    QTest::mouseClick(form->gen, Qt::LeftButton);
    EXPECT_EQ(form->SurfKind, kBezier);
    EXPECT_FALSE(form->Recalc);
    EXPECT_EQ(Frames(), 1);
    // The Bezier patch interpolates the corner of the new net.
    EXPECT_EQ(form->Samp[0][0].z, form->Net[0][0].z);
}

TEST_F(Commands, DensityTakesEffectAtTheNextGenerate)
{
    QTest::mouseClick(form->BezBut, Qt::LeftButton);
    form->Edit1->clear();
    EXPECT_EQ(form->Density, kFallbackDensity);
    Forget();

    QTest::keyClicks(form->Edit1, "5");
    EXPECT_EQ(form->Density, 5);
    QTest::keyClicks(form->Edit1, "0");
    EXPECT_EQ(form->Density, 50);
    // Each keystroke draws a frame, but the grid keeps its 36 rows: the density is stored at once
    // and sizes the grid only when Generate is clicked, which brings it to 46.
    EXPECT_EQ(Frames(), 2);
    EXPECT_EQ(form->SampRows, 36);
    EXPECT_EQ(gl.CountCalls("Clear"), 2);

    QTest::mouseClick(form->gen, Qt::LeftButton);
    EXPECT_EQ(form->SpanPtsU, 10);
    EXPECT_EQ(form->SpanPtsV, 10);
    EXPECT_EQ(form->SampRows, 46);
    EXPECT_EQ(form->SampCols, 46);
}

TEST_F(Commands, UnusableDensityTextsGiveTheFallback)
{
    for (const char* text : { "", "0", "100", "abc", "-5", "1.5" }) {
        // A usable 7 goes in first, so the fallback must come from the text under test and cannot
        // be left over from the row before.
        form->Edit1->setText("7");
        form->Edit1->setText(text);
        EXPECT_EQ(form->Density, kFallbackDensity) << text;
    }
    form->Edit1->setText("99");
    EXPECT_EQ(form->Density, 99);
    // A leading blank does not spoil the number. Together with the texts above this puts the
    // limits at 1 and 99, with 0 and 100 outside.
    form->Edit1->setText(" 1");
    EXPECT_EQ(form->Density, 1);
}

// Opens the beta spline surface and then the parameter page, because the boxes are enabled only
// for that surface and on the open page; a disabled box would take no keys. Forget() comes last to
// drop the frames of these steps.
class BetaBoxes : public RecordedForm {
protected:
    void SetUp() override
    {
        RecordedForm::SetUp();
        QTest::mouseClick(form->Button2, Qt::LeftButton);
        ClickTab(*form, 1);
        Forget();
    }
};

TEST_F(BetaBoxes, NegativeBeta1ResetsTheBoxInOneFrame)
{
    form->Edit2->setText("3");
    ASSERT_EQ(form->Beta1, 3.0f);
    form->Edit2->clear();
    Forget();

    // A lone minus sign is no number yet, so Beta1 keeps its 3 and nothing is drawn.
    QTest::keyClicks(form->Edit2, "-");
    EXPECT_EQ(form->Beta1, 3.0f);
    EXPECT_TRUE(form->Recalc);
    EXPECT_EQ(Frames(), 0);

    // The text is now "-2", a negative number, and the box falls back to 1. Rewriting the text is
    // a change of the box too, yet only one frame may result.
    QTest::keyClicks(form->Edit2, "2");
    EXPECT_EQ(form->Edit2->text(), "1");
    EXPECT_EQ(form->Beta1, 1.0f);
    EXPECT_EQ(Frames(), 1);
    EXPECT_FALSE(form->Recalc);
}

TEST_F(BetaBoxes, ZeroBeta1BecomesTinyAndZeroBeta2StaysZero)
{
    form->Edit2->setText("0");
    EXPECT_EQ(form->Beta1, 1e-13f);
    EXPECT_EQ(Frames(), 1);

    // Moves the box to 2 so that the following "0" is a change of text; setting the same text
    // again would send no change signal.
    form->Edit3->setText("2");
    Forget();
    form->Edit3->setText("0");
    EXPECT_EQ(form->Beta2, 0.0f);
    EXPECT_EQ(Frames(), 1);
}

// A number below the double range still reads as zero, like the float it
// would be narrowed to.
TEST_F(BetaBoxes, NumbersBelowTheDoubleRangeReadAsZero)
{
    // The second exponent has 23 digits, more than a 64-bit integer can hold, and must still read
    // as a tiny number.
    for (const char* text : { "1e-400", "1e-92233560733356073842770" }) {
        form->Edit2->setText("2");
        Forget();
        form->Edit2->setText(text);
        EXPECT_EQ(form->Beta1, 1e-13f) << text;
        EXPECT_EQ(Frames(), 1) << text;
    }

    form->Edit3->setText("2");
    Forget();
    // The minus sign alone causes no reset: the value reads as zero, which is not below zero, so
    // the typed text stays.
    form->Edit3->setText("-1e-400");
    EXPECT_EQ(form->Edit3->text(), "-1e-400");
    EXPECT_EQ(form->Beta2, 0.0f);
    EXPECT_EQ(Frames(), 1);
}

TEST_F(BetaBoxes, NegativeBeta2ResetsTheBoxToZero)
{
    form->Edit3->setText("2.5");
    EXPECT_EQ(form->Beta2, 2.5f);
    Forget();
    form->Edit3->setText("-1");
    EXPECT_EQ(form->Edit3->text(), "0");
    EXPECT_EQ(form->Beta2, 0.0f);
    EXPECT_EQ(Frames(), 1);
}

TEST_F(BetaBoxes, UnconvertibleTextsAreIgnoredAndLeaveRecalcSet)
{
    for (QLineEdit* box : { form->Edit2, form->Edit3 }) {
        box->setText("2");
        // "1e39" fits a double but lies above the largest float, about 3.4e38, so it is refused
        // like a text that is no number.
        for (const char* text : { "", "-", "x1", "inf", "nan", "1e39" }) {
            Forget();
            box->setText(text);
            EXPECT_EQ(Frames(), 0) << text;
            EXPECT_TRUE(form->Recalc) << text;
        }
        // After the refused texts a usable number must be accepted again, which the checks below
        // the loop confirm.
        box->setText("2");
    }
    EXPECT_EQ(form->Beta1, 2.0f);
    EXPECT_EQ(form->Beta2, 2.0f);
}

TEST_F(Commands, TensionShowsTheStoredFloatToFifteenDigits)
{
    // The position times 0.01 is stored as a float, and fifteen digits reveal its rounding: 51
    // gives 0.51, whose nearest float reads 0.509999990463257, while 25 gives 0.25, which binary
    // holds exactly.
    const std::pair<int, const char*> cases[] = {
        { 51, "0.509999990463257" },
        { 10, "0.100000001490116" },
        { 0, "0" },
        { 100, "1" },
        { 25, "0.25" },
        { 50, "0.5" },
    };
    QTest::mouseClick(form->Card, Qt::LeftButton);
    for (const auto& [position, text] : cases) {
        // A slider set to the value it already has sends no signal, so it is first moved away: to
        // 49 for the row that tests 50, otherwise to 50.
        form->ScrollA->setValue(position == 50 ? 49 : 50);
        Forget();
        form->ScrollA->setValue(position);
        // In the system locale's notation: 0,509999990463257 in German.
        EXPECT_EQ(form->Edit4->text(), QString(text).replace('.', QLocale().decimalPoint()))
            << position;
        EXPECT_EQ(form->TensionA, static_cast<float>(position * 0.01)) << position;
        EXPECT_EQ(Frames(), 1) << position;
        EXPECT_FALSE(form->Recalc) << position;
    }
}

TEST_F(Commands, TabsShowAndEnableOnePage)
{
    for (int index : { 1, 2, 0, 2 }) {
        ClickTab(*form, index);
        const QWidget* shown[] = { form->Surface, form->Func, form->OpenGL };
        for (int page = 0; page < 3; ++page) {
            EXPECT_EQ(shown[page]->isVisible(), page == index) << index << page;
            EXPECT_EQ(shown[page]->isEnabled(), page == index) << index << page;
        }
    }
    EXPECT_EQ(Frames(), 0);
}

TEST_F(Commands, DisplayOptionsRedrawTheStoredGrid)
{
    QTest::mouseClick(form->BezBut, Qt::LeftButton);
    ClickTab(*form, 2);
    const double corner = form->Samp[5][5].z;
    Forget();

    ClickItem(form->Model->item(1));
    EXPECT_EQ(Frames(), 1);
    EXPECT_GT(gl.CountVertices(GL_LINES), 0);
    Forget();
    ClickItem(form->Shader->item(0));
    EXPECT_EQ(gl.CountCalls("ShadeModel"), 1);
    // glShadeModel affects only what is drawn after it, so it has to come before the drawing calls
    // of the frame.
    EXPECT_EQ(gl.Calls.at(0).name, "ShadeModel");
    EXPECT_EQ(gl.Calls.at(0).args.at(0), GL_FLAT);
    EXPECT_EQ(Frames(), 1);

    // Widgets on a disabled page take no clicks, so page 0 is opened before poly and vertex are
    // clicked.
    ClickTab(*form, 0);
    Forget();
    QTest::mouseClick(form->poly, Qt::LeftButton);
    QTest::mouseClick(form->vertex, Qt::LeftButton);
    EXPECT_EQ(Frames(), 2);
    EXPECT_EQ(form->Samp[5][5].z, corner);
    EXPECT_FALSE(form->Recalc);
}

TEST_F(Commands, SmoothShadingIsSetBack)
{
    QTest::mouseClick(form->BezBut, Qt::LeftButton);
    ClickTab(*form, 2);
    // Flat shading is chosen first so that the click on item 1 is a real change of the selection.
    ClickItem(form->Shader->item(0));
    Forget();
    ClickItem(form->Shader->item(1));
    ASSERT_EQ(gl.CountCalls("ShadeModel"), 1);
    EXPECT_EQ(gl.Calls.at(0).args.at(0), GL_SMOOTH);
}

TEST_F(Commands, AboutShowsTheAuthorUnderTheTitle)
{
    form->About1->trigger();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0],
        (ShownMessage { TForm1::AboutText().toStdString(), "Surfaces", MessageIcon::None }));
    // With start position 0, rfind can match only at the very beginning, so this checks how the
    // text starts.
    EXPECT_EQ(messages.shown[0].text.rfind("Brenvik\n", 0), 0u);
    EXPECT_EQ(Frames(), 0);
}

TEST_F(Commands, ExitClosesTheWindow)
{
    form->Exit1->trigger();
    // The fixture still holds the form after it has closed, so its visibility can be read here.
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(messages.shown.empty());
}

} // namespace

} // namespace surfaces
