// Any text in the grid density, beta1 and beta2 boxes, read as the window
// reads it (in several locales) and as the command line reads its words.
// Whatever the text, each box ends with one of its admitted values or
// ignores the text:
//   density  in 1..99 (a text that does not convert gives the fallback 18);
//   beta1    > 0 and finite, or ignored;
//   beta2    >= 0 and finite, or ignored.
// The window and the command line also agree: a word the command line reads,
// written with the locale's decimal separator, gives the window the very same
// parameters in every locale.

#include "app/text_numbers.h"
#include "fuzz_check.h"
#include "io/number_text.h"
#include "surfaces/parameter_rules.h"

#include <QLocale>
#include <QString>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace surfaces {

namespace {

// What the three boxes store for one text.
struct BoxValues {
    int density;
    std::optional<float> beta1;
    std::optional<float> beta2;

    bool operator==(const BoxValues&) const = default;
};

// The window's boxes: a text that does not convert gives the fallback
// density and leaves both betas alone.
BoxValues WindowBoxes(const QString& text)
{
    const std::optional<long long> integer = TextToInteger(text);
    const std::optional<double> number = TextToFiniteDouble(text);
    return { integer ? DensityFromValue(*integer) : kFallbackDensity,
        number ? Beta1FromValue(*number) : std::nullopt,
        number ? Beta2FromValue(*number) : std::nullopt };
}

// The command line's words for --density, --beta1 and --beta2; a word that
// does not convert is an error there, shown here as the window's outcome.
BoxValues CommandLineBoxes(std::string_view word)
{
    const std::optional<long long> integer = ReadInteger(word);
    const std::optional<double> number = ReadFiniteNumber(word);
    return { integer ? DensityFromValue(*integer) : kFallbackDensity,
        number ? Beta1FromValue(*number) : std::nullopt,
        number ? Beta2FromValue(*number) : std::nullopt };
}

void CheckAdmitted(const BoxValues& values, const char* reader, const std::string& text)
{
    FUZZ_CHECK(values.density >= 1 && values.density <= 99, "%s: density %d for '%s'", reader,
        values.density, text.c_str());
    FUZZ_CHECK(!values.beta1 || (std::isfinite(*values.beta1) && *values.beta1 > 0),
        "%s: beta1 %g for '%s'", reader, double(*values.beta1), text.c_str());
    FUZZ_CHECK(!values.beta2 || (std::isfinite(*values.beta2) && *values.beta2 >= 0),
        "%s: beta2 %g for '%s'", reader, double(*values.beta2), text.c_str());
}

std::string Describe(const std::optional<float>& value)
{
    if (!value)
        return "ignored";
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", double(*value));
    return text;
}

// The locales the window is run in: the C locale, a decimal point with a
// comma group separator, a decimal comma with a dot group separator, and a
// decimal comma with a (non-breaking space) group separator.
const QLocale kLocales[] = { QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates),
    QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::French, QLocale::France) };

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const QString boxText = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));

    const BoxValues commandLine = CommandLineBoxes(text);
    CheckAdmitted(commandLine, "command line", text);
    const bool commandLineReads = ReadFiniteNumber(text).has_value();

    for (const QLocale& locale : kLocales) {
        QLocale::setDefault(locale);
        const BoxValues window = WindowBoxes(boxText);
        CheckAdmitted(window, "window", text);
        if (!commandLineReads)
            continue;
        // The word holds no group separators, only digits, signs, 'e' and '.'.
        const QString localText = QString(boxText).replace(u'.', locale.decimalPoint());
        const BoxValues local = WindowBoxes(localText);
        FUZZ_CHECK(local == commandLine,
            "'%s' in %s: window density %d beta1 %s beta2 %s, command line %d %s %s", text.c_str(),
            qPrintable(locale.name()), local.density, Describe(local.beta1).c_str(),
            Describe(local.beta2).c_str(), commandLine.density, Describe(commandLine.beta1).c_str(),
            Describe(commandLine.beta2).c_str());
    }
    return 0;
}

} // namespace surfaces
