#include "app/text_numbers.h"

#include <QLocale>
#include <QString>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>

namespace {

// QLocale rejects a well-formed number whose value lies below the double
// range ("1e-400"). Such a text still denotes a number: a zero of the
// mantissa's sign, which is also what narrowing it to a float would give.
std::optional<double> UnderflowedToZero(const QLocale& locale, const QString& text)
{
    const qsizetype e = text.lastIndexOf(locale.exponential(), -1, Qt::CaseInsensitive);
    if (e <= 0)
        return std::nullopt;
    bool mantissaOk = false;
    const double mantissa = locale.toDouble(text.left(e), &mantissaOk);
    if (!mantissaOk || !std::isfinite(mantissa))
        return std::nullopt;
    // A negative exponent of any length, even beyond the integer range.
    const QString exponent = text.mid(e + 1);
    const QString minus = locale.negativeSign();
    const QStringView digits = QStringView(exponent).mid(minus.size());
    const auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    if (!exponent.startsWith(minus) || digits.isEmpty()
        || !std::all_of(digits.begin(), digits.end(), isDigit))
        return std::nullopt;
    return std::copysign(0.0, mantissa);
}

} // namespace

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
    const QLocale locale;
    const QString trimmed = text.trimmed();
    bool ok = false;
    const double value = locale.toDouble(trimmed, &ok);
    if (!ok)
        return UnderflowedToZero(locale, trimmed);
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

QString FloatToText(double value)
{
    return QLocale().toString(value, 'g', 15);
}

QString FloatToShortestText(float value)
{
    char digits[32];
    const std::to_chars_result written
        = std::to_chars(std::begin(digits), std::end(digits), value == 0 ? 0.0f : value);
    QString text = QString::fromLatin1(digits, written.ptr - digits);
    const QLocale locale;
    text.replace(u'.', locale.decimalPoint());
    text.replace(u'-', locale.negativeSign());
    text.replace(u'+', locale.positiveSign());
    text.replace(u'e', locale.exponential());
    return text;
}
