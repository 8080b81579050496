/*
 * Keeps an edit box's tool tip, frame and accessible description in step with a mark. The state
 * lives on the box itself, as one dynamic property for the explanation and one for the flag, and
 * both setters build the tip through the same function.
 */
#include "app/value_in_use_mark.h"

#include <QAccessible>
#include <QLineEdit>
#include <QString>

namespace surfaces {

namespace {

const char* const kExplanation = "explanation";

} // namespace

QString MarkedToolTip(const QLineEdit* box, const QString& mark)
{
    const QString explanation = box->property(kExplanation).toString();
    if (mark.isEmpty() || explanation.isEmpty())
        return mark.isEmpty() ? explanation : mark;
    return mark + QLatin1Char('\n') + explanation;
}

void SetExplanation(QLineEdit* box, const QString& explanation)
{
    // The mark's text is not stored: while the flag is set it is the tip's first line, so "using
    // 5", a line break and an explanation give back "using 5".
    const QString mark = box->property("valueInUseMarked").toBool()
        ? box->toolTip().section(QLatin1Char('\n'), 0, 0)
        : QString();
    box->setProperty(kExplanation, explanation);
    box->setToolTip(MarkedToolTip(box, mark));
}

void MarkValueInUse(QLineEdit* box, const std::optional<QString>& valueInUse)
{
    const QString tip
        = MarkedToolTip(box, valueInUse ? QStringLiteral("using ") + *valueInUse : QString());
    const bool marked = valueInUse.has_value();
    if (box->toolTip() == tip && box->property("valueInUseMarked").toBool() == marked)
        return;
    box->setProperty("valueInUseMarked", marked);
    box->setStyleSheet(
        marked ? QStringLiteral("QLineEdit { border: 2px solid rgb(220, 0, 0); }") : QString());
    box->setToolTip(tip);
    QAccessibleEvent changed(box, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&changed);
}

} // namespace surfaces
