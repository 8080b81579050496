#include "app/tab_control.h"
#include "form_fixtures.h"

#include <QLocale>

namespace surfaces {

namespace {

// The texts the window writes into its boxes show from their first
// character; what the user types keeps the cursor where the typing left it.
class ProgramTexts : public RecordedForm {
protected:
    void SetUp() override
    {
        RecordedForm::SetUp();
        QTest::mouseClick(form->Tab->tabButton(1), Qt::LeftButton);
    }

    // Where the cursor is drawn, from the box's left edge, once painted.
    static int CursorLeft(QLineEdit* box)
    {
        box->grab();
        return box->inputMethodQuery(Qt::ImCursorRectangle).toRect().left();
    }
};

TEST_F(ProgramTexts, LongTextsShowFromTheStart)
{
    // Given texts written by the window and by the program, each box enabled
    // as its surface leaves it
    form->CardClick();
    form->ScrollA->setValue(51);
    ASSERT_EQ(
        form->Edit4->text(), QString("0.509999990463257").replace('.', QLocale().decimalPoint()));
    form->Button2Click();
    form->Edit2->setText(QString("1.2345678").replace('.', QLocale().decimalPoint()));
    form->Edit3->setText(QString("0.000012345").replace('.', QLocale().decimalPoint()));

    // Then each shows its leading digits: the cursor at 0, drawn at the left
    for (QLineEdit* box : { form->Edit4, form->Edit2, form->Edit3 }) {
        ASSERT_GT(box->fontMetrics().horizontalAdvance(box->text()), box->width())
            << box->objectName().toStdString();
        EXPECT_EQ(box->cursorPosition(), 0) << box->objectName().toStdString();
        EXPECT_LT(CursorLeft(box), box->width() / 4) << box->objectName().toStdString();
    }
}

TEST_F(ProgramTexts, TypingKeepsTheCursorAfterTheTypedText)
{
    form->Button2Click();
    form->Edit3->clear();
    QTest::keyClicks(form->Edit3, QString("2.7500001").replace('.', QLocale().decimalPoint()));
    EXPECT_EQ(form->Edit3->text(), QString("2.7500001").replace('.', QLocale().decimalPoint()));
    EXPECT_EQ(form->Edit3->cursorPosition(), 9);
    EXPECT_GT(CursorLeft(form->Edit3), form->Edit3->width() / 2);

    // A negative value typed into beta1 is replaced by the window: "1", from
    // the start
    form->Edit2->clear();
    QTest::keyClicks(form->Edit2, "-2");
    EXPECT_EQ(form->Edit2->text(), "1");
    EXPECT_EQ(form->Edit2->cursorPosition(), 0);
}

} // namespace

} // namespace surfaces
