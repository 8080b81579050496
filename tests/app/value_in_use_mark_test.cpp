#include "app/tab_control.h"
#include "app/value_in_use_mark.h"
#include "form_fixtures.h"
#include "surfaces/parameter_rules.h"

#include <QAccessible>
#include <QLocale>

namespace surfaces {

namespace {

// A box whose text is not the value the picture uses says so: a red frame
// and the tool tip "using <value>", which screen readers read as the box's
// description. The value itself follows the usual rules.
class ValueInUse : public RecordedForm {
protected:
    void SetUp() override
    {
        RecordedForm::SetUp();
        form->Button2Click();
        QTest::mouseClick(form->Tab->tabButton(1), Qt::LeftButton);
    }

    // Red on the middle of the left and right edges of the box as drawn.
    static bool HasRedFrame(QLineEdit* box)
    {
        const QImage image = box->grab().toImage();
        for (const int x : { 0, image.width() - 1 }) {
            const QColor edge = image.pixelColor(x, image.height() / 2);
            if (!(edge.red() > 180 && edge.green() < 80 && edge.blue() < 80))
                return false;
        }
        return true;
    }

    static QString Description(QLineEdit* box)
    {
        return QAccessible::queryAccessibleInterface(box)->text(QAccessible::Description);
    }

    static QString Local(const char* number)
    {
        return QString(number).replace('.', QLocale().decimalPoint());
    }
};

TEST_F(ValueInUse, DensityBoxMarksATextThatGivesTheFallback)
{
    struct Case {
        const char* text;
        const char* mark; // empty: the text is the density in use
    };
    // In this order, so that every mark is both set and cleared.
    const Case cases[] = {
        { "", "using 18" },
        { "5", "" },
        { "abc", "using 18" },
        { "0", "using 18" },
        { "99", "" },
        { "100", "using 18" },
        { "1.5", "using 18" },
        { "-5", "using 18" },
        { "18", "" },
        { " 7", "" },
    };
    for (const Case& c : cases) {
        form->Edit1->setText(c.text);
        const bool marked = *c.mark != '\0';
        EXPECT_EQ(form->Density, marked ? kFallbackDensity : form->Edit1->text().toInt()) << c.text;
        EXPECT_EQ(form->Edit1->toolTip(), MarkedToolTip(form->Edit1, c.mark)) << c.text;
        EXPECT_EQ(Description(form->Edit1), MarkedToolTip(form->Edit1, c.mark)) << c.text;
        EXPECT_EQ(form->Edit1->toolTip().startsWith(QStringLiteral("using ")), marked) << c.text;
        EXPECT_EQ(HasRedFrame(form->Edit1), marked) << c.text;
    }
}

TEST_F(ValueInUse, TypingOverAMarkedDensityClearsTheMark)
{
    form->Edit1->clear();
    ASSERT_TRUE(HasRedFrame(form->Edit1));
    QTest::keyClicks(form->Edit1, "4");
    EXPECT_EQ(form->Density, 4);
    EXPECT_FALSE(HasRedFrame(form->Edit1));
    EXPECT_EQ(form->Edit1->toolTip(), MarkedToolTip(form->Edit1, ""));
    EXPECT_FALSE(form->Edit1->toolTip().contains(QStringLiteral("using")));
}

TEST_F(ValueInUse, BetaBoxesMarkAnIgnoredTextWithTheValueKept)
{
    struct Case {
        QLineEdit* box;
        QString text;
        QString mark; // empty: the text gives the value in use
        float beta;
    };
    const Case cases[] = {
        { form->Edit2, Local("2.5"), "", 2.5f },
        { form->Edit2, "abc", Local("using 2.5"), 2.5f },
        { form->Edit2, "", Local("using 2.5"), 2.5f },
        { form->Edit2, "1e39", Local("using 2.5"), 2.5f },
        { form->Edit2, Local("0.1"), "", 0.1f },
        // the float in use, in as few digits as read back to it
        { form->Edit2, "-", Local("using 0.1"), 0.1f },
        // a negative value resets the box to "1": the text is the value again
        { form->Edit2, "-3", "", 1.0f },
        { form->Edit3, "x", "using 0", 0.0f },
        { form->Edit3, Local("1.5"), "", 1.5f },
        { form->Edit3, "nan", Local("using 1.5"), 1.5f },
        { form->Edit3, "0", "", 0.0f },
    };
    for (const Case& c : cases) {
        c.box->setText(c.text);
        const std::string what = c.box->objectName().toStdString() + " " + c.text.toStdString();
        EXPECT_EQ(c.box == form->Edit2 ? form->Beta1 : form->Beta2, c.beta) << what;
        EXPECT_EQ(c.box->toolTip(), MarkedToolTip(c.box, c.mark)) << what;
        EXPECT_EQ(c.box->toolTip().startsWith(QStringLiteral("using ")), !c.mark.isEmpty()) << what;
        EXPECT_EQ(HasRedFrame(c.box), !c.mark.isEmpty()) << what;
    }
}

} // namespace

} // namespace surfaces
