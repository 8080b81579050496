/*
 * Drives the main form as a user would, with clicks, menu triggers, typed text and keys, and
 * checks that what the window shows agrees with the state behind it. The tests share one fixture,
 * whose helpers turn the surface buttons and menu entries into lists of marked kinds. State builds
 * up within a test: the rows of a case table act on the same form, so their order matters. Message
 * boxes are read from the recorded messages and opened URLs from a replacement opener.
 */
#include "app/help_opener.h"
#include "app/radio_group.h"
#include "app/tab_control.h"
#include "form_fixtures.h"

#include <QAbstractButton>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QRadioButton>
#include <functional>

namespace surfaces {

namespace {

class WindowState : public RecordedForm {
protected:
    // Maps a surface kind to its button. The array order has to match the order of SurfaceEntries,
    // or Marked would pair a button with the wrong menu entry. There is no range check, so kind
    // must lie in 0 to 5.
    QPushButton* SurfaceButton(int kind) const
    {
        QPushButton* const buttons[] = { form->BezBut, form->TriBez, form->Card, form->Button2,
            form->BSpline, form->CoonsButton };
        return buttons[kind];
    }

    // The kinds whose button, and whose menu entry, show marked.
    std::pair<std::vector<int>, std::vector<int>> Marked() const
    {
        // Both lists fill in rising order of kind, so one chosen surface gives two lists of one
        // element, such as { 2 } and { 2 } for the Cardinal. A mark left on an earlier kind would
        // appear as a second element.
        std::vector<int> buttons, entries;
        for (int kind = 0; kind < 6; ++kind) {
            if (SurfaceButton(kind)->isChecked())
                buttons.push_back(kind);
            if (form->SurfaceEntries[kind]->isChecked())
                entries.push_back(kind);
        }
        return { buttons, entries };
    }

    QString Seed() const { return QString::number(form->Seed); }
    // 2.5 with the decimal separator of the locale the boxes read.
    static QString TwoAndAHalf() { return QStringLiteral("2") + QLocale().decimalPoint() + "5"; }
};

TEST_F(WindowState, TheCurrentSchemeIsMarkedAndNamedWithItsParameters)
{
    // Some rows build on the row before: "the tension moved" needs the Cardinal already chosen,
    // and "beta2 typed" needs the Beta-spline.
    const struct {
        const char* what;
        std::function<void()> choose;
        int kind;
        QString info; // before ", seed N"
    } cases[] = {
        { "Bezier button", [&] { QTest::mouseClick(form->BezBut, Qt::LeftButton); }, 0,
            "Bezier, 36 x 36 samples" },
        { "Triangular menu entry", [&] { form->SurfaceEntries[1]->trigger(); }, 1,
            "Triangular Bezier, 36 x 36 samples" },
        { "Cardinal button", [&] { QTest::mouseClick(form->Card, Qt::LeftButton); }, 2,
            "Cardinal, a = 0.5, 36 x 36 samples" },
        { "the tension moved", [&] { form->ScrollA->setValue(51); }, 2,
            "Cardinal, a = 0.51, 36 x 36 samples" },
        { "Beta-spline menu entry", [&] { form->SurfaceEntries[3]->trigger(); }, 3,
            "Beta-spline, beta1 = 1, beta2 = 0, 36 x 36 samples" },
        { "beta2 typed", [&] { form->Edit3->setText(TwoAndAHalf()); }, 3,
            "Beta-spline, beta1 = 1, beta2 = " + TwoAndAHalf() + ", 36 x 36 samples" },
        { "Coons button clicked twice",
            [&] {
                // The second click lands on a button that is already marked, and kind 5 has to
                // stay marked instead of toggling off.
                QTest::mouseClick(form->CoonsButton, Qt::LeftButton);
                QTest::mouseClick(form->CoonsButton, Qt::LeftButton);
            },
            5, "Coons, 36 x 36 samples" },
        { "B-spline, density 99 and Generate",
            [&] {
                // The scheme is chosen first, then the density is typed and Generate clicked. The
                // typed 99 is not the grid size: the label has to read 86 x 86.
                form->jkjdf->trigger();
                form->Edit1->setText("99");
                QTest::mouseClick(form->gen, Qt::LeftButton);
            },
            4, "B-spline, 86 x 86 samples" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.choose();
        // Comparing both lists at once makes the button and the menu entry agree and lets no other
        // kind stay marked.
        EXPECT_EQ(
            Marked(), (std::pair<std::vector<int>, std::vector<int>> { { c.kind }, { c.kind } }));
        // The seed is read after the action, so the expected text follows whatever seed the form
        // holds by then.
        EXPECT_EQ(form->SeedLabel->text(), c.info + ", seed " + Seed());
    }
    // The whole text fits beside the status line at the classic size
    form->SurfaceEntries[3]->trigger();
    // horizontalAdvance measures the text in the label's own font, so a longer text or a wider
    // font that outgrows the label fails here.
    EXPECT_LE(form->SeedLabel->fontMetrics().horizontalAdvance(form->SeedLabel->text()),
        form->SeedLabel->width());
}

TEST_F(WindowState, TheActiveModeButtonShowsPressedAndTheStatusSaysHowToStartOne)
{
    EXPECT_EQ(form->Label2->text(), "Choose a surface first");
    form->BezButClick();
    EXPECT_EQ(form->Label2->text(), "Drag to rotate, or pick Zoom");
    EXPECT_LE(
        form->Label2->fontMetrics().horizontalAdvance(form->Label2->text()), form->Label2->width());
    // Choosing a surface starts neither mode, so both flags and both buttons have to be off,
    // although the status already tells how to begin.
    EXPECT_FALSE(form->RotateMode || form->ZoomMode);
    EXPECT_FALSE(form->RotBut->isChecked() || form->MagBut->isChecked());

    // The two clicks show that the mode buttons exclude each other: pressing one has to release
    // the other.
    QTest::mouseClick(form->MagBut, Qt::LeftButton);
    EXPECT_TRUE(form->MagBut->isChecked());
    EXPECT_FALSE(form->RotBut->isChecked());
    QTest::mouseClick(form->RotBut, Qt::LeftButton);
    EXPECT_TRUE(form->RotBut->isChecked());
    EXPECT_FALSE(form->MagBut->isChecked());
    // A second click on the pressed button leaves it pressed
    QTest::mouseClick(form->RotBut, Qt::LeftButton);
    EXPECT_TRUE(form->RotBut->isChecked());
    // The flag is checked beside the button, since a button could look pressed after its mode had
    // ended.
    EXPECT_TRUE(form->RotateMode);
    EXPECT_EQ(form->Label2->text(), "Rotating ...");
}

TEST_F(WindowState, TheFirstDragWithoutAModeRotates)
{
    form->BezButClick();
    ViewWindow* view = form->PerspectiveWindow;
    // A drag of 6 pixels to the right, made while neither mode is on.
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, { 100, 100 });
    QTest::mouseMove(view, { 106, 100 });
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, { 106, 100 });

    EXPECT_TRUE(form->RotateMode);
    EXPECT_TRUE(form->RotBut->isChecked());
    EXPECT_EQ(form->Label2->text(), "Rotating ...");
    // acos(-1) is pi, so the expected value is the sine of 3 degrees, about 0.0523: 6 pixels turn
    // the view by half a degree each. In OpenGL's column order, element 8 holds the sine of a turn
    // about the y axis.
    EXPECT_NEAR(gl.ModelView()[8], std::sin(3 * std::acos(-1.0) / 180), 1e-12);
    // The middle button pans without starting a mode
    form->ResetButClick();
    // Cleared by hand, so that the check after the pan can only see a mode which the pan itself
    // started.
    form->RotateMode = false;
    form->ShowState();
    QTest::mousePress(view, Qt::MiddleButton, Qt::NoModifier, { 100, 100 });
    QTest::mouseMove(view, { 120, 100 });
    QTest::mouseRelease(view, Qt::MiddleButton, Qt::NoModifier, { 120, 100 });
    EXPECT_FALSE(form->RotateMode);
    // The drag went 20 pixels to the right, so PanX has to be positive. The amount is left open.
    EXPECT_GT(form->View().State.PanX, 0);
}

// Each control says what it does, more than its own text does.
TEST_F(WindowState, EveryControlHasATipThatExplainsIt)
{
    // Buttons and line edits are collected by type, so one added to the form later is tested
    // without a change here. The other controls have to be listed by name.
    QList<QWidget*> controls;
    for (QAbstractButton* button : form->findChildren<QAbstractButton*>())
        controls << button;
    for (QLineEdit* box : form->findChildren<QLineEdit*>())
        controls << box;
    controls << form->ScrollA << form->Model << form->Shader << form->Perspective;
    for (QWidget* control : controls) {
        // Leaves out widgets of other top-level windows and the extension button that Qt itself
        // puts into a menu bar.
        if (control->window() != form.get() || control->objectName() == "qt_menubar_ext_button")
            continue;
        const QString text = qobject_cast<QAbstractButton*>(control)
            ? qobject_cast<QAbstractButton*>(control)->text().remove('&')
            : QString();
        // A tip no longer than the button's text explains nothing new. For a control that is not a
        // button the text is empty, so any tip passes.
        EXPECT_GT(control->toolTip().size(), text.size())
            << control->metaObject()->className() << " " << control->objectName().toStdString()
            << " " << text.toStdString();
    }
    for (QAction* top : form->menuBar()->actions()) {
        // A top entry with a menu passes when its text holds a mnemonic '&'; one without a menu
        // needs a tip of its own. QAction returns its text without the '&' when no tip was set, so
        // equality means the tip is missing.
        EXPECT_NE(top->menu() ? top->text() : top->toolTip(), top->text().remove('&'))
            << top->text().toStdString();
        if (top->menu()) {
            for (QAction* entry : top->menu()->actions()) {
                if (!entry->isSeparator()) {
                    EXPECT_NE(entry->toolTip(), entry->text().remove('&'))
                        << entry->text().toStdString();
                }
            }
        }
    }

    // The parameters with their ranges, the density with its meaning
    const struct {
        QWidget* control;
        const char* says;
    } says[] = {
        { form->ScrollA, "0 to 1" },
        { form->ScrollA, "Catmull-Rom" },
        { form->Edit2, "bias, above 0" },
        { form->Edit3, "tension, 0 and up" },
        { form->Edit1, "1 to 99" },
        { form->Edit1, "samples the surface has per net span" },
    };
    for (const auto& s : says)
        EXPECT_TRUE(s.control->toolTip().contains(QString::fromLatin1(s.says)))
            << s.control->objectName().toStdString() << ": " << s.says;
}

TEST_F(WindowState, AboutGivesTheAuthorTheVersionAndTheSixSchemes)
{
    form->About1->trigger();
    // Asserted, because the next line reads the first message.
    ASSERT_EQ(messages.shown.size(), 1u);
    const QString text = QString::fromStdString(messages.shown[0].text);
    // The macro has to expand to a quoted string, as the compiler joins it to its neighbours. This
    // prefix already holds both blank lines that the count at the end allows.
    EXPECT_TRUE(text.startsWith("Brenvik\n\nSurfaces " SURFACES_TEST_VERSION "\n\n"))
        << text.toStdString();
    for (const char* scheme : { "tensor-product Bezier", "triangular Bezier", "Cardinal",
             "Beta-spline", "B-spline", "Coons" })
        EXPECT_TRUE(text.contains(QString::fromLatin1(scheme))) << scheme;
    // one paragraph after the version
    EXPECT_EQ(text.count("\n\n"), 2);
}

TEST_F(WindowState, HelpOpensTheUsageSectionOfTheReadme)
{
    // A shortcut such as F1 reaches its action only in the active window, so the test waits for
    // activation first.
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    std::vector<QUrl> opened;
    bool opens = true;
    // The recorder stands in for the real opener and returns opens, which lets the test decide
    // later whether opening succeeds.
    const UrlOpener previous = SetUrlOpener([&](const QUrl& url) {
        opened.push_back(url);
        return opens;
    });

    form->Help1->trigger();
    ASSERT_EQ(opened.size(), 1u);
    const QUrl url = opened[0];
    EXPECT_TRUE(url.isLocalFile());
    EXPECT_EQ(QFileInfo(url.toLocalFile()).fileName(), "README.md");
    EXPECT_EQ(url.fragment(), kUsageSection);
    QFile readme(url.toLocalFile());
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
    // The fragment is of use only if the file has the section, so the heading is looked for as a
    // whole line.
    EXPECT_TRUE(readme.readAll().contains("\n## Using the viewer\n"));
    EXPECT_TRUE(messages.shown.empty());

    // F1 too; when nothing can open it, the window says so
    opens = false;
    // The recorder still notes the call, so opened grows to 2, while its false result has to lead
    // to exactly one message.
    QTest::keyClick(form.get(), Qt::Key_F1);
    EXPECT_EQ(opened.size(), 2u);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_NE(messages.shown[0].text.find("README.md"), std::string::npos);
    EXPECT_EQ(messages.shown[0].icon, MessageIcon::Exclamation);
    SetUrlOpener(previous);
}

} // namespace

} // namespace surfaces
