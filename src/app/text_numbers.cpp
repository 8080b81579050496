#include "app/text_numbers.h"

#include "io/number_text.h"

#include <QLocale>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <string>

namespace surfaces {

namespace {

// The sizes of the digit groups in the integer part as the locale writes
// them: the rightmost group has `least` digits, the ones before it `higher`,
// and the leftmost from `first` to higher + first - 1 (1,234,567 in English,
// 12,34,567 in Hindi, 1234 but 12.345 in Spanish).
struct Grouping {
    qsizetype first;
    qsizetype higher;
    qsizetype least;

    // Whether a separator may follow `digits` digits: those since the start
    // for the first separator, those since the one before otherwise.
    bool SeparatorAfter(qsizetype digits, bool firstSeparator) const
    {
        return firstSeparator ? digits >= first && digits < higher + first : digits == higher;
    }
};

qsizetype DigitCount(const QString& text)
{
    qsizetype count = 0;
    for (const char32_t c : text.toUcs4())
        count += QChar::isDigit(c) ? 1 : 0;
    return count;
}

// Read off the locale's own formatting of integers; nullopt for a locale that
// does not group digits.
std::optional<Grouping> GroupingOf(const QLocale& locale, const QString& separator)
{
    if (separator.isEmpty())
        return std::nullopt;
    QLocale grouping = locale;
    grouping.setNumberOptions(QLocale::DefaultNumberOptions);
    const QStringList groups = grouping.toString(1234567890123456789LL).split(separator);
    if (groups.size() < 3)
        return std::nullopt;
    const qsizetype least = DigitCount(groups.back());
    const qsizetype higher = DigitCount(groups[groups.size() - 2]);
    if (least < 1 || higher < 1)
        return std::nullopt;
    // The smallest number the locale writes with a separator, a power of
    // ten, has least + first digits.
    qlonglong power = 1;
    for (qsizetype digits = 1; digits < least; ++digits)
        power *= 10;
    for (qsizetype first = 1; least + first <= 19; ++first) {
        power *= 10;
        if (grouping.toString(power).contains(separator))
            return Grouping { first, higher, least };
    }
    return std::nullopt;
}

// One symbol of the locale's notation and the character it stands for in
// the command line's.
struct Symbol {
    QString text;
    char plain;
    Qt::CaseSensitivity cases = Qt::CaseSensitive;
};

// The decimal digit the code point stands for: the locale's own digits and
// the ASCII ones; -1 for anything else.
int DigitValue(char32_t c, char32_t localeZero)
{
    if (c >= localeZero && c < localeZero + 10)
        return static_cast<int>(c - localeZero);
    if (c >= U'0' && c <= U'9')
        return static_cast<int>(c - U'0');
    return -1;
}

// The text in the command line's notation (ASCII digits, '.', 'e', '+', '-'
// and no group separators); nullopt when it holds anything else. Besides its
// own symbols the locale takes the ASCII signs, U+2212 for minus, 'e' or 'E'
// for the exponent, and a plain space for a group separator that looks like
// one. Group separators go only between the digits of the integer part, in
// the places the locale puts them; checking the rest of the number's form is
// left to the reader.
std::optional<std::string> InPlainNotation(const QLocale& locale, const QString& text)
{
    const QString group = locale.groupSeparator();
    const std::optional<Grouping> grouping = GroupingOf(locale, group);
    const bool spaceLike = group == u"\u00a0" || group == u"\u202f";
    const std::array<Symbol, 10> symbols { {
        { locale.positiveSign(), '+' },
        { QStringLiteral("+"), '+' },
        { locale.negativeSign(), '-' },
        { QStringLiteral("-"), '-' },
        { QStringLiteral("\u2212"), '-' },
        { locale.decimalPoint(), '.' },
        { locale.exponential(), 'e', Qt::CaseInsensitive },
        { QStringLiteral("e"), 'e', Qt::CaseInsensitive },
        { group, ',' },
        { spaceLike ? QStringLiteral(" ") : QString(), ',' },
    } };
    const char32_t localeZero = locale.zeroDigit().toUcs4().value(0, U'0');

    const QString trimmed = text.trimmed();
    const QStringView rest(trimmed);
    std::string plain;
    plain.reserve(static_cast<std::size_t>(trimmed.size()));
    // Digits since the start or the last group separator, while in the
    // integer part.
    qsizetype groupDigits = 0;
    bool grouped = false;
    bool integerPart = true;
    for (qsizetype i = 0; i < rest.size();) {
        const auto symbol = std::find_if(symbols.begin(), symbols.end(), [&](const Symbol& s) {
            return !s.text.isEmpty() && rest.mid(i).startsWith(s.text, s.cases);
        });
        if (symbol != symbols.end()) {
            i += symbol->text.size();
            if (symbol->plain == ',') {
                if (!integerPart || !grouping || !grouping->SeparatorAfter(groupDigits, !grouped))
                    return std::nullopt;
                grouped = true;
                groupDigits = 0;
                continue;
            }
            if (symbol->plain == '.' || symbol->plain == 'e') {
                if (integerPart && grouped && groupDigits != grouping->least)
                    return std::nullopt;
                integerPart = false;
            }
            plain += symbol->plain;
            continue;
        }
        const bool pair
            = rest[i].isHighSurrogate() && i + 1 < rest.size() && rest[i + 1].isLowSurrogate();
        const char32_t c
            = pair ? QChar::surrogateToUcs4(rest[i], rest[i + 1]) : char32_t(rest[i].unicode());
        const int digit = DigitValue(c, localeZero);
        if (digit < 0)
            return std::nullopt;
        plain += static_cast<char>('0' + digit);
        if (integerPart)
            ++groupDigits;
        i += pair ? 2 : 1;
    }
    if (integerPart && grouped && groupDigits != grouping->least)
        return std::nullopt;
    return plain;
}

} // namespace

std::optional<long long> TextToInteger(const QString& text)
{
    const std::optional<std::string> plain = InPlainNotation(QLocale(), text);
    return plain ? ReadInteger(*plain) : std::nullopt;
}

std::optional<double> TextToFiniteDouble(const QString& text)
{
    const std::optional<std::string> plain = InPlainNotation(QLocale(), text);
    return plain ? ReadFiniteNumber(*plain) : std::nullopt;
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

} // namespace surfaces
