#include "app/qt_message_box.h"
#include "app/tab_control.h"
#include "form_fixtures.h"
#include "question_answers.h"

#include <QDialog>
#include <QTimer>
#include <functional>

namespace surfaces {

namespace {

// The window driven from the keyboard alone: keys go to the window as the
// window system delivers them, to whatever has the focus, and the window's
// shortcuts count only while it is the active window.
class Keyboard : public RecordedForm {
protected:
    void SetUp() override
    {
        RecordedForm::SetUp();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(form->windowHandle(), static_cast<Qt::Key>(key), modifiers);
    }

    // The Surfaces menu, the File menu and so on, by the text on the bar.
    QMenu* Menu(int index) const { return form->menuBar()->actions().at(index)->menu(); }
};

TEST_F(Keyboard, TensionScrollBarTakesTheFocusAndFollowsTheArrowKeys)
{
    // Given the Cardinal surface and its page
    QTest::mouseClick(form->Card, Qt::LeftButton);
    QTest::mouseClick(form->Tab->tabButton(1), Qt::LeftButton);

    // Shift+Tab from the read-out below it reaches the scroll bar, which
    // then shows a focus ring around it
    form->Edit4->setFocus();
    const QRect around = form->ScrollA->geometry().adjusted(-2, -2, 2, 2);
    const QImage unfocused = form->Panel2->grab(around).toImage();
    Press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(form->ScrollA->hasFocus());
    EXPECT_NE(form->Panel2->grab(around).toImage(), unfocused);

    // and the arrow keys move it a step at a time
    Press(Qt::Key_Right);
    Press(Qt::Key_Right);
    EXPECT_EQ(form->ScrollA->value(), 52);
    EXPECT_EQ(form->TensionA, 0.52f);
    Press(Qt::Key_Left);
    EXPECT_EQ(form->ScrollA->value(), 51);

    // A click takes the focus too
    form->Edit4->setFocus();
    QTest::mouseClick(form->ScrollA, Qt::LeftButton, {}, QPoint(form->ScrollA->width() / 2, 8));
    EXPECT_TRUE(form->ScrollA->hasFocus());
}

TEST_F(Keyboard, F10AndAltLettersOpenTheMenus)
{
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        int menu;
    };
    const Case cases[] = {
        { Qt::Key_F10, Qt::NoModifier, 0 },
        { Qt::Key_F, Qt::AltModifier, 0 },
        { Qt::Key_E, Qt::AltModifier, 1 },
        { Qt::Key_U, Qt::AltModifier, 2 },
        { Qt::Key_V, Qt::AltModifier, 3 },
    };
    for (const Case& c : cases) {
        form->Edit1->setFocus();
        Press(c.key, c.modifiers);
        EXPECT_TRUE(QTest::qWaitFor([&] { return Menu(c.menu)->isVisible(); }, 1000))
            << QKeySequence(c.key | c.modifiers).toString().toStdString();
        Menu(c.menu)->close();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !Menu(c.menu)->isVisible(); }, 1000));
    }

    // About is a command on the bar itself
    Press(Qt::Key_A, Qt::AltModifier);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, TForm1::AboutText().toStdString());
}

TEST_F(Keyboard, MenuLettersClashWithNoButton)
{
    QList<QKeySequence> buttons;
    for (const QAbstractButton* button : form->findChildren<QAbstractButton*>())
        if (!QKeySequence::mnemonic(button->text()).isEmpty())
            buttons << QKeySequence::mnemonic(button->text());
    // The six surface buttons and Re-evaluate.
    ASSERT_EQ(buttons.size(), 7);
    QList<QKeySequence> menus;
    for (const QAction* action : form->menuBar()->actions()) {
        const QKeySequence letter = QKeySequence::mnemonic(action->text());
        EXPECT_FALSE(letter.isEmpty()) << action->text().toStdString();
        EXPECT_FALSE(buttons.contains(letter)) << action->text().toStdString();
        EXPECT_FALSE(menus.contains(letter)) << action->text().toStdString();
        menus << letter;
    }
}

TEST_F(Keyboard, FileCommandsHaveTheirShortcuts)
{
    QuestionAnswers answers; // every question is cancelled
    QTest::mouseClick(form->BezBut, Qt::LeftButton);
    struct Case {
        QKeySequence keys;
        QString caption;
    };
    const Case cases[] = {
        { QKeySequence(Qt::CTRL | Qt::Key_E), "Export surface" },
        { QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E), "Save picture" },
        { QKeySequence(Qt::CTRL | Qt::Key_G), "Generate from seed" },
        { QKeySequence(Qt::CTRL | Qt::Key_O), "Open net" },
        // Without a file of its own, Save net asks for one as Save net as does
        { QKeySequence(Qt::CTRL | Qt::Key_S), "Save net" },
        { QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), "Save net" },
    };
    // From a push button and from an edit box, which keeps keys of its own
    for (QWidget* focus :
        { static_cast<QWidget*>(form->BezBut), static_cast<QWidget*>(form->Edit1) })
        for (const Case& c : cases) {
            answers.fileQuestions.clear();
            answers.textQuestions.clear();
            answers.openQuestions.clear();
            focus->setFocus();
            const QKeyCombination keys = c.keys[0];
            Press(keys.key(), keys.keyboardModifiers());
            QStringList asked;
            for (const SaveFileQuestion& q : answers.fileQuestions)
                asked << q.caption;
            for (const TextQuestion& q : answers.textQuestions)
                asked << q.caption;
            for (const OpenFileQuestion& q : answers.openQuestions)
                asked << q.caption;
            EXPECT_EQ(asked.join(", ").toStdString(), c.caption.toStdString())
                << c.keys.toString().toStdString() << " in " << focus->objectName().toStdString();
        }
}

// Closes the next modal dialog with Escape once it is on the screen, as the
// user would.
void EscapeTheNextDialog()
{
    QTimer::singleShot(0, [] {
        QWidget* dialog = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return (dialog = QApplication::activeModalWidget()) != nullptr; }));
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        QTest::keyClick(dialog->windowHandle(), Qt::Key_Escape);
    });
}

TEST_F(Keyboard, TheWindowHasTheKeyboardBackAfterADialog)
{
    // The real dialogs, not the test's stand-ins
    const MessageBoxHandler capture = SetMessageBoxHandler(nullptr);
    InstallQtMessageBoxes();
    const TextAsker textAsker = SetTextAsker(nullptr);

    QTest::mouseClick(form->BezBut, Qt::LeftButton);
    const std::function<void()> dialogs[] = {
        [&] { form->About1->trigger(); },
        [&] { form->GenerateFromSeed1->trigger(); },
    };
    for (const auto& open : dialogs) {
        EscapeTheNextDialog();
        open();
        // Then without a click the window is active again and Home resets
        // the view
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get(), 2000));
        Forget();
        Press(Qt::Key_Home);
        EXPECT_EQ(Frames(), 1);
    }

    SetTextAsker(textAsker);
    SetMessageBoxHandler(capture);
}

} // namespace

} // namespace surfaces
