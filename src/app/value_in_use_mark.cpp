#include "app/value_in_use_mark.h"

#include <QAccessible>
#include <QLineEdit>
#include <QString>

namespace surfaces {

void MarkValueInUse(QLineEdit* box, const std::optional<QString>& valueInUse)
{
    const QString tip = valueInUse ? QStringLiteral("using ") + *valueInUse : QString();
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
