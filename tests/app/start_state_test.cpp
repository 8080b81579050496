/*
 * Checks the main window as the ShownForm fixture hands it over, before a test sends it any input:
 * names, texts, default values, enabled states, geometry, colours, menus and keyboard order. The
 * StartState tests only read the window, so the result of one does not depend on another. Most
 * expected values are written out as literals, so a deliberate change to the layout or wording has
 * to be made here as well. One plain test checks the centring arithmetic on its own, without a
 * window.
 */
#include "app/radio_group.h"
#include "app/tab_control.h"
#include "app/window_centre.h"
#include "form_fixtures.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QRadioButton>
#include <QScreen>

namespace surfaces {

namespace {

using StartState = ShownForm;

// Asks Qt's accessibility layer for the name a screen reader would announce. The widget must not
// be null and must have an accessible interface, because the result of the query is used directly.
QString AccessibleName(QWidget* widget)
{
    return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
}

// Finds the controls by object name rather than through the form's members, so a control that
// exists but was never given its name fails here.
TEST_F(StartState, ControlsCarryTheirNamesAndTexts)
{
    struct Case {
        const char* name;
        const char* text;
    };
    // The ampersand marks the mnemonic letter and text() returns it unchanged, so it belongs in
    // the expected strings: "B-&Spline" is drawn with an underlined S and answers to Alt+S.
    const Case cases[] = {
        { "BezBut", "&Bezier surface" },
        { "TriBez", "&Triang. Bezier" },
        { "Card", "&Cardinal surf." },
        { "Button2", "Be&ta Spline S." },
        { "BSpline", "B-&Spline" },
        { "CoonsButton", "C&oonses surface" },
        { "gen", "Generate" },
        { "vertex", "Show vertices" },
        { "poly", "Show control polygon" },
    };
    for (const Case& c : cases) {
        auto* button = form->findChild<QAbstractButton*>(c.name);
        // An ASSERT, since the next line dereferences the pointer.
        ASSERT_NE(button, nullptr) << c.name;
        EXPECT_EQ(button->text(), c.text) << c.name;
    }
    // These lookups match both class and name: a child called Edit1 that is not a QLineEdit would
    // not be found.
    EXPECT_EQ(form->findChild<QLineEdit*>("Edit1")->text(), "36");
    EXPECT_EQ(form->findChild<QLabel*>("Label1")->text(), "Grid density :");
    // Fixes just the start of the tool tips, so the explanation after the colon can be reworded
    // freely.
    EXPECT_TRUE(form->findChild<QToolButton*>("RotBut")->toolTip().startsWith("Rotate: "));
    EXPECT_TRUE(form->findChild<QToolButton*>("MagBut")->toolTip().startsWith("Zoom: "));
    EXPECT_EQ(form->Model->title(), "Model select");
    EXPECT_EQ(form->Shader->title(), "Shading type");
    EXPECT_EQ(form->Tab->tabButton(0)->text(), "Surfaces");
    EXPECT_EQ(form->Tab->tabButton(1)->text(), "Special funct.");
    EXPECT_EQ(form->Tab->tabButton(2)->text(), "OpenGL");
    // Looked up as plain QWidget, so this fixes the names but leaves the classes open.
    for (const char* name : { "ToolBar", "Perspective", "Oldalpanel", "Tab", "Surface", "Func",
             "OpenGL", "Panel1", "Panel2", "ScrollA", "Edit2", "Edit3", "Edit4", "Model", "Shader",
             "Infopanel", "Label2" })
        EXPECT_NE(form->findChild<QWidget*>(name), nullptr) << name;
}

TEST_F(StartState, ValuesAndEnabledStatesAreTheDefaults)
{
    EXPECT_EQ(form->SurfKind, kNoSurface);
    EXPECT_FALSE(form->Recalc);
    EXPECT_EQ(form->Density, 36);
    // 0.5, 1 and 0 are exact in binary floating point, so these comparisons need no tolerance.
    EXPECT_EQ(form->TensionA, 0.5f);
    EXPECT_EQ(form->Beta1, 1.0f);
    EXPECT_EQ(form->Beta2, 0.0f);
    EXPECT_FALSE(form->RotateMode);
    EXPECT_FALSE(form->ZoomMode);
    EXPECT_EQ(form->NetRows, 6);
    EXPECT_EQ(form->SampRows, 36);
    EXPECT_EQ(form->SampCols, 36);
    EXPECT_NE(form->Net, nullptr);

    EXPECT_TRUE(form->vertex->isChecked());
    EXPECT_FALSE(form->poly->isChecked());
    EXPECT_EQ(form->Model->itemIndex(), 0);
    EXPECT_EQ(form->Shader->itemIndex(), 1);
    EXPECT_EQ(form->Edit2->text(), "1");
    EXPECT_EQ(form->Edit3->text(), "0");
    // The bar's 50, the 0.5 in Edit4 and the TensionA of 0.5 above show one value in three places;
    // change them together.
    EXPECT_EQ(form->ScrollA->value(), 50);
    EXPECT_EQ(form->Edit4->text(), "0.5");
    EXPECT_TRUE(form->Edit4->isReadOnly());
    EXPECT_EQ(form->Edit1->maxLength(), 3);
    EXPECT_EQ(form->Label2->text(), "Choose a surface first");

    // Func is itself disabled at the start, so isEnabled() would be false for everything on it.
    // isEnabledTo(Func) leaves the page's own state out and tells the disabled inputs from the
    // enabled panels.
    EXPECT_FALSE(form->Edit2->isEnabledTo(form->Func));
    EXPECT_FALSE(form->Edit3->isEnabledTo(form->Func));
    EXPECT_FALSE(form->ScrollA->isEnabledTo(form->Func));
    EXPECT_TRUE(form->Panel1->isEnabledTo(form->Func));
    EXPECT_TRUE(form->Panel2->isEnabledTo(form->Func));

    EXPECT_EQ(form->Tab->currentIndex(), 0);
    EXPECT_TRUE(form->Surface->isVisible());
    EXPECT_TRUE(form->Surface->isEnabled());
    // The casts give the list one element type, whatever classes the two pages have.
    for (QWidget* page :
        { static_cast<QWidget*>(form->Func), static_cast<QWidget*>(form->OpenGL) }) {
        // isHidden() looks at the page's own hidden state, while !isVisible() would also hold if
        // just an ancestor were hidden.
        EXPECT_TRUE(page->isHidden()) << page->objectName().toStdString();
        EXPECT_FALSE(page->isEnabledTo(form.get())) << page->objectName().toStdString();
    }
}

TEST_F(StartState, WindowIsResizableColouredAndTitled)
{
    EXPECT_EQ(form->windowTitle(), "Surfaces");
    // It starts at its least size and may grow, up to the whole screen.
    EXPECT_EQ(form->minimumSize(), form->size());
    // QWIDGETSIZE_MAX is Qt's way of saying that no maximum is set.
    EXPECT_EQ(form->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    // The central widget leaves out the menu bar and the window frame, so it is smaller than the
    // 800 by 600 used for the window's position below.
    EXPECT_EQ(form->centralWidget()->size(), QSize(792, 554));
    EXPECT_TRUE(form->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(form->palette().color(QPalette::Window), QColor(168, 172, 200));
    EXPECT_EQ(form->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_EQ(form->font().family(), "Courier New");
    EXPECT_EQ(form->font().pixelSize(), 11);
    // From here on the children differ from what they would inherit from the window: black instead
    // of the window's colour, Arial instead of Courier New, 13 pixels instead of 11.
    EXPECT_EQ(form->Perspective->palette().color(QPalette::Window), QColor(Qt::black));
    EXPECT_EQ(form->Perspective->cursor().shape(), Qt::CrossCursor);
    EXPECT_EQ(form->Edit1->font().family(), "Arial");
    EXPECT_EQ(form->Edit2->font().pixelSize(), 13);
}

// The rectangles are relative to each panel's parent. They stack without a vertical gap: the tool
// bar ends at 41, where the two middle panels start, and these end at 41 + 470 = 511, where
// Infopanel starts. A new height for one moves those below it.
TEST_F(StartState, PanelsAreLaidOutForTheOuterSize)
{
    EXPECT_EQ(form->ToolBar->geometry(), QRect(0, 0, 792, 41));
    EXPECT_EQ(form->Perspective->geometry(), QRect(0, 41, 600, 470));
    EXPECT_EQ(form->Oldalpanel->geometry(), QRect(602, 41, 191, 470));
    EXPECT_EQ(form->Infopanel->geometry(), QRect(0, 511, 792, 41));
    // The GL window covers the whole view panel.
    EXPECT_EQ(form->PerspectiveWindow->size(), QSize(600, 470));
}

TEST_F(StartState, WindowIsCentredOnTheScreen)
{
    // The full screen geometry, not the available one, so task bars and docks do not shift the
    // expected position. A 1280 by 1024 screen gives (240, 212).
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    EXPECT_EQ(form->pos(), QPoint((screen.width() - 800) / 2, (screen.height() - 600) / 2));
}

// An odd difference shows the rounding: 5 / 2 gives 2 and -5 / 2 gives -2, where rounding down
// would give -3. A window larger than the screen therefore gets a negative origin.
TEST(CentredOrigin, HalvesTheDifferenceTruncatingTowardZero)
{
    EXPECT_EQ(CentredOrigin(805, 800), 2);
    EXPECT_EQ(CentredOrigin(795, 800), -2);
    EXPECT_EQ(CentredOrigin(1280, 800), 240);
}

TEST_F(StartState, EditBoxesAndScrollBarAreNamedByTheirLabels)
{
    EXPECT_EQ(AccessibleName(form->Edit1), "Grid density :");
    EXPECT_EQ(AccessibleName(form->Edit2), "Beta 1");
    EXPECT_EQ(AccessibleName(form->Edit3), "Beta 2");
    EXPECT_EQ(AccessibleName(form->ScrollA), "Set a :");
    EXPECT_EQ(AccessibleName(form->RotBut), "Rotate");
    // The accessible name drops the mnemonic mark that the button's text, "&Bezier surface",
    // contains.
    EXPECT_EQ(AccessibleName(form->BezBut), "Bezier surface");
}

TEST_F(StartState, MenusListTheirEntries)
{
    QStringList bar;
    for (QAction* action : form->menuBar()->actions())
        bar << action->text();
    // Comparing whole lists checks the number, order and text of the entries at once.
    EXPECT_EQ(bar, QStringList({ "&File", "&Edit", "S&urfaces", "&View", "&About", "&Help" }));

    // The indexes below follow the order of the bar: 0 is File, 5 is Help.
    const QList<QAction*> top = form->menuBar()->actions();
    const QList<QAction*> file = top[0]->menu()->actions();
    // An ASSERT, because the fixed indexes up to 9 below must lie within the list.
    ASSERT_EQ(file.size(), 10);
    // Comparing pointers shows that the menu holds the form's own action, not another one with the
    // same text.
    EXPECT_EQ(file[0], form->OpenNet1);
    EXPECT_EQ(file[0]->text(), "Open net...");
    EXPECT_EQ(file[1], form->SaveNet1);
    EXPECT_EQ(file[1]->text(), "Save net");
    EXPECT_EQ(file[2], form->SaveNetAs1);
    EXPECT_EQ(file[2]->text(), "Save net as...");
    EXPECT_TRUE(file[3]->isSeparator());
    EXPECT_EQ(file[4], form->ExportSurface1);
    EXPECT_EQ(file[4]->text(), "Export surface...");
    EXPECT_EQ(file[5], form->SavePicture1);
    EXPECT_EQ(file[5]->text(), "Save picture...");
    EXPECT_EQ(file[6], form->GenerateFromSeed1);
    EXPECT_EQ(file[6]->text(), "Generate from seed...");
    EXPECT_EQ(file[7], form->ResetSettings1);
    EXPECT_EQ(file[7]->text(), "&Reset settings");
    EXPECT_TRUE(file[8]->isSeparator());
    EXPECT_EQ(file[9], form->Exit1);
    EXPECT_EQ(form->Exit1->text(), "&Exit");
    const QList<QAction*> edit = top[1]->menu()->actions();
    ASSERT_EQ(edit.size(), 4);
    EXPECT_EQ(edit[0], form->Undo1);
    EXPECT_EQ(edit[1], form->Redo1);
    EXPECT_TRUE(edit[2]->isSeparator());
    EXPECT_EQ(edit[3], form->ReEvaluate1);
    QStringList surfaces;
    // A separator has an empty text, so "" in the expected lists stands for one.
    for (QAction* action : top[2]->menu()->actions())
        surfaces << action->text();
    EXPECT_EQ(surfaces,
        QStringList({ "Bezier", "Triang. Bezier", "Card. surface", "Beta Spline Surface",
            "B-Spline", "Coonses surface", "", "Continuity report..." }));
    // value() returns null for an index past the end, so a shortened menu fails the comparison
    // instead of reading out of range.
    EXPECT_EQ(top[2]->menu()->actions().value(4), form->jkjdf);
    QStringList views;
    for (QAction* action : top[3]->menu()->actions())
        views << action->text();
    EXPECT_EQ(views,
        QStringList({ "Fr&ont view", "&Right view", "&Top view", "", "&Start view", "&Fit" }));
    EXPECT_EQ(top[4], form->About1);
    // No submenu: About and Help are plain actions placed directly in the bar.
    EXPECT_EQ(form->About1->menu(), nullptr);
    EXPECT_EQ(top[5], form->Help1);
    EXPECT_EQ(form->Help1->menu(), nullptr);
}

// The next widget the Tab key moves to from widget.
QWidget* NextTabStop(QWidget* widget)
{
    // The focus chain is a ring that also holds widgets Tab does not stop at, so those are skipped
    // by their focus policy. Visibility and enabled state are not looked at. If nothing else takes
    // Tab, the walk comes back round to widget and returns it.
    QWidget* next = widget->nextInFocusChain();
    while (next != widget && !(next->focusPolicy() & Qt::TabFocus))
        next = next->nextInFocusChain();
    return next;
}

TEST_F(StartState, TabOrderOfTheSurfacePage)
{
    QWidget* order[] = { form->BezBut, form->gen, form->ReEval, form->poly, form->vertex,
        form->Joints, form->TriBez, form->Card, form->Button2, form->BSpline, form->CoonsButton };
    // Starts at 1 because each check pairs a widget with the one before it; the index in a failure
    // message is that of the widget that should have come next.
    for (std::size_t i = 1; i < std::size(order); ++i)
        EXPECT_EQ(NextTabStop(order[i - 1]), order[i]) << i;
    EXPECT_EQ(NextTabStop(form->Edit1), form->Tab->tabButton(0));
}

} // namespace

} // namespace surfaces
