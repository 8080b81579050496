#include "app/text_numbers.h"

#include <QLocale>
#include <QString>
#include <cmath>

std::optional<long long> TextToInteger(const QString& text)
{
    bool ok = false;
    const long long value = QLocale().toLongLong(text.trimmed(), &ok);
    if (!ok)
        return std::nullopt;
    return value;
}

std::optional<double> TextToFiniteDouble(const QString& text)
{
    bool ok = false;
    const double value = QLocale().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString FloatToText(double value)
{
    return QLocale().toString(value, 'g', 15);
}
