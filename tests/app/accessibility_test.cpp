/*
 * Asks Qt, inside the test process, what it tells assistive tools about the tab buttons and the
 * tension read-out. Each test fetches the accessibility interface of a widget of the fixture's
 * form and compares role, name and states with what a user sees. The press test also acts through
 * that interface, then checks that the tab control, the pages and the reported states agree.
 */
#include "app/tab_control.h"
#include "form_fixtures.h"

#include <QAccessible>

namespace surfaces {

namespace {

// The window as assistive tools see it through Qt's accessibility
// interfaces: roles, states, names and actions.
using Accessibility = RecordedForm;

QAccessibleInterface* Accessible(QWidget* widget)
{
    return QAccessible::queryAccessibleInterface(widget);
}

TEST_F(Accessibility, TabsArePageTabsWithTheSelectedOneMarked)
{
    const char* names[] = { "Surfaces", "Special funct.", "OpenGL" };
    for (int index = 0; index < 3; ++index) {
        QAccessibleInterface* tab = Accessible(form->Tab->tabButton(index));
        ASSERT_NE(tab, nullptr);
        EXPECT_EQ(tab->role(), QAccessible::PageTab) << index;
        EXPECT_EQ(tab->text(QAccessible::Name), names[index]) << index;
        const QAccessible::State state = tab->state();
        EXPECT_TRUE(state.selectable) << index;
        EXPECT_EQ(state.selected, index == 0) << index;
        EXPECT_FALSE(state.checkable) << index;
        EXPECT_TRUE(state.focusable) << index;
    }
}

TEST_F(Accessibility, PressingATabShowsItsPageAsAClickDoes)
{
    const QWidget* pages[] = { form->Surface, form->Func, form->OpenGL };
    // The first test finds tab 0 selected at the start, so the order 2, 1, 0 makes each press a
    // real change; a press on tab 0 first would pass even if it did nothing.
    for (int index : { 2, 1, 0 }) {
        QAccessibleActionInterface* actions
            = Accessible(form->Tab->tabButton(index))->actionInterface();
        ASSERT_NE(actions, nullptr);
        ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));

        actions->doAction(QAccessibleActionInterface::pressAction());

        EXPECT_EQ(form->Tab->currentIndex(), index);
        for (int page = 0; page < 3; ++page) {
            EXPECT_EQ(pages[page]->isVisible(), page == index) << index << " " << page;
            EXPECT_EQ(pages[page]->isEnabled(), page == index) << index << " " << page;
            EXPECT_EQ(Accessible(form->Tab->tabButton(page))->state().selected, page == index)
                << index << " " << page;
        }
    }
    // The count covers all three presses: changing the page is no reason to draw the surface
    // again.
    EXPECT_EQ(Frames(), 0);
}

TEST_F(Accessibility, TensionReadOutIsNamed)
{
    QAccessibleInterface* readOut = Accessible(form->Edit4);
    EXPECT_EQ(readOut->text(QAccessible::Name), "Tension a");
    EXPECT_EQ(readOut->role(), QAccessible::EditableText);
    EXPECT_TRUE(readOut->state().readOnly);
}

} // namespace

} // namespace surfaces
