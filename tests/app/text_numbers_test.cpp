#include "app/text_numbers.h"
#include "io/number_text.h"

#include <QLocale>
#include <QString>
#include <bit>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <string>

namespace surfaces {

namespace {

// The default locale, set for one scope.
class DefaultLocale {
public:
    explicit DefaultLocale(const QLocale& locale) { QLocale::setDefault(locale); }
    ~DefaultLocale() { QLocale::setDefault(previous); }

private:
    const QLocale previous;
};

// Compared to the bit, so that -0 and 0 differ.
std::optional<std::uint64_t> Bits(std::optional<double> value)
{
    if (!value)
        return std::nullopt;
    return std::bit_cast<std::uint64_t>(*value);
}

std::string Zeros(std::size_t count)
{
    return std::string(count, '0');
}

std::string Shown(const std::string& text)
{
    return text.size() <= 40 ? text : text.substr(0, 16) + "..." + text.substr(text.size() - 16);
}

} // namespace

// Texts whose value lies below the double range, or whose digits do: the
// command line's words and the window's boxes (in the C locale and, with a
// decimal comma, in German) read each as the same double.
TEST(NumberTexts, BothReadersGiveTheSameDoubleBelowTheDoubleRange)
{
    const struct {
        std::string text;
        std::optional<double> expected;
    } cases[] = {
        { "1e-400", 0.0 },
        { "-.5e-400", -0.0 },
        // A fraction that long, with no exponent
        { "-." + Zeros(330) + "2", -0.0 },
        { "." + Zeros(330) + "2", 0.0 },
        { "-." + Zeros(322) + "5", -5e-323 }, // still a subnormal
        // A positive exponent that does not bring it back
        { "0." + Zeros(330) + "1e+2", 0.0 },
        // A mantissa beyond the double range
        { "1" + Zeros(400) + "e-1000", 0.0 },
        { "-1" + Zeros(400) + "e-1000", -0.0 },
        { "1" + Zeros(400) + "e-400", 1.0 },
        { "1" + Zeros(400) + "e-92233560733356073842770", 0.0 },
        // Not numbers, whatever their exponent
        { "9 e-400", std::nullopt },
        { "1e9e-400", std::nullopt },
        { "5e-400e-1", std::nullopt },
        { "e-400", std::nullopt },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Bits(ReadFiniteNumber(c.text)), Bits(c.expected))
            << "command line: " << Shown(c.text);
        const QString box = QString::fromStdString(c.text);
        {
            const DefaultLocale locale(QLocale::c());
            EXPECT_EQ(Bits(TextToFiniteDouble(box)), Bits(c.expected)) << "C: " << Shown(c.text);
        }
        {
            const DefaultLocale locale(QLocale(QLocale::German, QLocale::Germany));
            EXPECT_EQ(Bits(TextToFiniteDouble(QString(box).replace('.', ','))), Bits(c.expected))
                << "German: " << Shown(c.text);
        }
    }
}

TEST(TextToFiniteDouble, ReadsTheLocalesSeparatorsSignsAndDigits)
{
    const QLocale c = QLocale::c();
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    const QLocale french(QLocale::French, QLocale::France);
    const QLocale hindi(QLocale::Hindi, QLocale::India);
    const struct {
        QLocale locale;
        const char16_t* text;
        std::optional<double> expected;
    } cases[] = {
        { c, u"1,000.5", 1000.5 },
        { c, u"\u22122", -2.0 },
        { c, u"1e\u2212400", 0.0 },
        { english, u"1,234,567", 1234567.0 },
        { english, u"1,000e3", 1e6 },
        { english, u"1,00", std::nullopt }, // groups of three only
        { english, u"1,0000", std::nullopt },
        { english, u"1234,567", std::nullopt },
        { english, u",5", std::nullopt },
        { english, u"1,000,", std::nullopt },
        { english, u"1.5,000", std::nullopt }, // none after the decimal point
        { german, u"1.000,5", 1000.5 },
        { german, u" -0,25 ", -0.25 },
        { german, u"1,5E3", 1500.0 },
        { german, u"1.5", std::nullopt },
        { german, u"1,000.5", std::nullopt },
        { french, u"1\u202f000,5", 1000.5 },
        { french, u"1 000,5", 1000.5 }, // a plain space for the narrow one
        { french, u"1 00,5", std::nullopt },
        { hindi, u"10,00,000", 1e6 },
        { hindi, u"1000,000", std::nullopt },
        // The locale's own digits, signs and exponent
        { QLocale(QLocale::Arabic, QLocale::Egypt), u"\u0661\u066b\u0665", 1.5 },
        { QLocale(QLocale::Hebrew, QLocale::Israel), u"\u200e-2", -2.0 },
        { QLocale(QLocale::Swedish, QLocale::Sweden), u"1,5\u00d710^3", 1500.0 },
        { german, u"inf", std::nullopt },
        { german, u"nan", std::nullopt },
    };
    for (const auto& c : cases) {
        const DefaultLocale locale(c.locale);
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(Bits(TextToFiniteDouble(text)), Bits(c.expected))
            << c.locale.name().toStdString() << " '" << text.toStdString() << "'";
    }
}

TEST(TextToInteger, ReadsTheLocalesNotationAndSaturatesHugeOnes)
{
    const QLocale german(QLocale::German, QLocale::Germany);
    const struct {
        QLocale locale;
        const char16_t* text;
        std::optional<long long> expected;
    } cases[] = {
        { QLocale::c(), u" 7 ", 7 },
        { QLocale::c(), u"1,000", 1000 },
        { german, u"1.000", 1000 },
        { german, u"1,5", std::nullopt },
        { german, u"1e2", std::nullopt },
        { german, u"99999999999999999999", std::numeric_limits<long long>::max() },
        { german, u"-99.999.999.999.999.999.999", std::numeric_limits<long long>::min() },
    };
    for (const auto& c : cases) {
        const DefaultLocale locale(c.locale);
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(TextToInteger(text), c.expected)
            << c.locale.name().toStdString() << " '" << text.toStdString() << "'";
    }
}

} // namespace surfaces
