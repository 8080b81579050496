#include "app/tab_control.h"
#include "form_fixtures.h"

#include <QHash>
#include <cmath>
#include <functional>

namespace surfaces {

namespace {

// The relative luminance of a colour (sRGB), as contrast ratios use it.
double Luminance(QColor colour)
{
    const auto linear
        = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF())
        + 0.0722 * linear(colour.blueF());
}

double Contrast(QColor a, QColor b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The contrast of a tab's text as drawn: inside its frame, the most common
// colour is the background and the pixel farthest from it the text's core.
double TextContrast(QWidget* tab)
{
    const QImage image = tab->grab().toImage();
    const QRect inside = image.rect().adjusted(3, 3, -3, -3);
    QHash<QRgb, int> counts;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb background = 0;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    double best = 1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        best = std::max(best, Contrast(QColor(it.key()), QColor(background)));
    return best;
}

// Normal text needs a contrast of at least 4.5 to 1 to be read easily.
constexpr double kReadableContrast = 4.5;

class TabColours : public RecordedForm {
protected:
    void SetUp() override
    {
        RecordedForm::SetUp();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        form->Edit1->setFocus();
    }
    QToolButton* TabButton(int index) const { return form->Tab->tabButton(index); }
};

TEST_F(TabColours, TabTextIsReadableInEveryState)
{
    // Tab 0 is the selected one, tab 1 another
    struct Case {
        const char* state;
        int tab;
        std::function<void(QToolButton*)> enter;
        std::function<void(QToolButton*)> leave;
    };
    const auto none = [](QToolButton*) {};
    const auto hover = [](QToolButton* tab) { QTest::mouseMove(tab, tab->rect().center()); };
    const auto unhover = [this](QToolButton*) { QTest::mouseMove(form->Edit1); };
    const auto press = [](QToolButton* tab) { tab->setDown(true); };
    const auto release = [](QToolButton* tab) { tab->setDown(false); };
    const auto focus = [](QToolButton* tab) { tab->setFocus(); };
    const auto unfocus = [this](QToolButton*) { form->Edit1->setFocus(); };
    const Case cases[] = {
        { "normal", 1, none, none },
        { "hovered", 1, hover, unhover },
        { "pressed", 1, press, release },
        { "focused", 1, focus, unfocus },
        { "selected", 0, none, none },
        { "selected and hovered", 0, hover, unhover },
        { "selected and pressed", 0, press, release },
        { "selected and focused", 0, focus, unfocus },
    };
    for (const Case& c : cases) {
        QToolButton* tab = TabButton(c.tab);
        c.enter(tab);
        QApplication::processEvents();
        EXPECT_GE(TextContrast(tab), kReadableContrast) << c.state;
        c.leave(tab);
        QApplication::processEvents();
    }
}

// Each state looks different from the plain one, so the user can tell
// which tab is selected, which one the mouse is over and which has the
// keyboard.
TEST_F(TabColours, StatesCanBeToldApart)
{
    QToolButton* tab = TabButton(1);
    const QImage normal = tab->grab().toImage();
    EXPECT_NE(TabButton(0)->grab().toImage().pixel(2, 2), normal.pixel(2, 2)) << "selected";

    // The pointer and the focus reach the tab through the display server:
    // under load, after more than one round of events.
    const auto differs = [&] { return tab->grab().toImage() != normal; };
    QTest::mouseMove(tab, tab->rect().center());
    EXPECT_TRUE(QTest::qWaitFor(differs, 2000)) << "hovered";
    QTest::mouseMove(form->Edit1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !differs(); }, 2000));

    tab->setFocus();
    EXPECT_TRUE(QTest::qWaitFor(differs, 2000)) << "focused";
}

} // namespace

} // namespace surfaces
