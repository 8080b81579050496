/*
 * Writes a surface's state as JSON text and reads it back, checking each field before it enters
 * the state. Reading goes from the file's bytes through the JSON parser to typed helpers that
 * return either a value or an error naming the field; the first error ends the read, and a state
 * is returned only when complete. Format and version are checked before the rest. Writer and
 * reader must agree on keys and precision, because the seed survives only if the net read back
 * matches its generated net bit for bit.
 */
#include "io/net_file.h"

#include "io/number_text.h"
#include "surfaces/surface_kinds.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QString>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>

namespace surfaces {

namespace {

// 17 significant digits, always with a point or an exponent, so that the
// reader takes it as a double (a "-0" would read as the integer 0).
void AppendNumber(std::string& out, double value)
{
    // 17 significant digits are enough to restore any finite double exactly; with fewer, an
    // unedited net could differ from its generated one and lose its seed.
    const std::string text = NumberWithDigits(value, 17);
    out += text;
    // For example 1 becomes 1.0, while 0.5 and 1e+20 stay as they are.
    if (text.find_first_of(".e") == std::string::npos)
        out += ".0";
}

// Adds quotes without escaping, so the text must not contain a quote, a backslash or a control
// character.
std::string Quoted(std::string_view text)
{
    return "\"" + std::string(text) + "\"";
}

using Result = std::variant<SurfaceState, NetFileError>;

NetFileError Wrong(std::string field, std::string problem)
{
    return { std::move(field), std::move(problem) };
}

// The number at field, finite; a problem otherwise.
std::variant<double, NetFileError> Number(const QJsonObject& object, const char* field)
{
    const QJsonValue value = object.value(QLatin1String(field));
    // Undefined means the key is absent; a key that holds null passes this test and is reported as
    // not a number.
    if (value.isUndefined())
        return Wrong(field, "missing");
    if (!value.isDouble())
        return Wrong(field, "not a number");
    const double number = value.toDouble();
    if (!std::isfinite(number))
        return Wrong(field, "not a finite number");
    return number;
}

// A float parameter: its double must be within the float range; it is kept
// as the nearest float, as the boxes keep a typed value.
std::variant<float, NetFileError> FloatNumber(const QJsonObject& object, const char* field)
{
    const auto number = Number(object, field);
    if (const auto* error = std::get_if<NetFileError>(&number))
        return *error;
    const double value = std::get<double>(number);
    // Tested before the cast, because converting a double outside the float range is undefined in
    // C++. Values too small for a float are not refused here; they round towards 0.
    if (std::abs(value) > std::numeric_limits<float>::max())
        return Wrong(field, "beyond the single-precision range");
    return static_cast<float>(value);
}

// A whole number from low to high at field.
std::variant<long long, NetFileError> WholeNumber(
    const QJsonObject& object, const char* field, long long low, long long high)
{
    const auto number = Number(object, field);
    if (const auto* error = std::get_if<NetFileError>(&number))
        return *error;
    const double value = std::get<double>(number);
    // Both limits are inclusive and are tested before the cast, so the conversion cannot overflow.
    // 36.0 is accepted as 36, 36.5 is not. The limits must be exact as doubles, which holds for
    // the 32-bit limits used below.
    if (value != std::floor(value) || value < static_cast<double>(low)
        || value > static_cast<double>(high))
        return Wrong(field,
            "must be a whole number from " + std::to_string(low) + " to " + std::to_string(high));
    return static_cast<long long>(value);
}

// Fills net point by point and stops at the first problem, so after an error net may be partly
// overwritten and must be discarded. The error names the innermost faulty place, such as
// net[2][3][1] for the y of a point.
std::optional<NetFileError> ReadNet(const QJsonObject& object, NetPoints& net)
{
    const QJsonValue value = object.value(QLatin1String("net"));
    if (value.isUndefined())
        return Wrong("net", "missing");
    const auto rowsProblem = "must be " + std::to_string(kNetRows) + " rows of "
        + std::to_string(kNetCols) + " points [x, y, z]";
    // The exact count is required, so neither missing nor surplus rows pass; the same holds for
    // the points in a row and the numbers in a point.
    if (!value.isArray() || value.toArray().size() != kNetRows)
        return Wrong("net", rowsProblem);
    const QJsonArray rows = value.toArray();
    for (int i = 0; i < kNetRows; ++i) {
        const std::string rowField = "net[" + std::to_string(i) + "]";
        if (!rows.at(i).isArray() || rows.at(i).toArray().size() != kNetCols)
            return Wrong(rowField, "must be " + std::to_string(kNetCols) + " points [x, y, z]");
        const QJsonArray row = rows.at(i).toArray();
        for (int j = 0; j < kNetCols; ++j) {
            const std::string pointField = rowField + "[" + std::to_string(j) + "]";
            if (!row.at(j).isArray() || row.at(j).toArray().size() != 3)
                return Wrong(pointField, "must be a point [x, y, z]");
            const QJsonArray point = row.at(j).toArray();
            double xyz[3];
            for (int c = 0; c < 3; ++c) {
                const std::string field = pointField + "[" + std::to_string(c) + "]";
                if (!point.at(c).isDouble())
                    return Wrong(field, "not a number");
                xyz[c] = point.at(c).toDouble();
                if (!std::isfinite(xyz[c]))
                    return Wrong(field, "not a finite number");
                // The limit applies to the absolute value, and a coordinate exactly on it is
                // accepted.
                if (std::abs(xyz[c]) > kMaxNetCoordinate)
                    return Wrong(field,
                        "beyond the coordinate limit of "
                            + std::to_string(static_cast<long long>(kMaxNetCoordinate)));
            }
            net[i][j] = Point3(xyz[0], xyz[1], xyz[2]);
        }
    }
    return std::nullopt;
}

} // namespace

std::string NetFileError::Message() const
{
    // An empty field marks a problem with the file as a whole, such as bad JSON, which has no key
    // to quote.
    return field.empty() ? problem : Quoted(field) + ": " + problem;
}

std::string FormatNetFile(const SurfaceState& state)
{
    std::string out = "{\n";
    out += "  \"format\": " + Quoted(kNetFileFormat) + ",\n";
    out += "  \"version\": " + std::to_string(kNetFileVersion) + ",\n";
    out += "  \"kind\": " + Quoted(SurfaceKindName(state.kind)) + ",\n";
    out += "  \"density\": " + std::to_string(state.density) + ",\n";
    const std::pair<const char*, float> parameters[]
        = { { "tension", state.tension }, { "beta1", state.beta1 }, { "beta2", state.beta2 } };
    // Each float widens to double without loss, so 0.1 is written as 0.10000000149011612 and
    // narrows back to the same float when read.
    for (const auto& [name, value] : parameters) {
        out += "  " + Quoted(name) + ": ";
        AppendNumber(out, value);
        out += ",\n";
    }
    // A state without a seed leaves the key out instead of writing null, which the reader would
    // reject as not a number.
    if (state.seed)
        out += "  \"seed\": " + std::to_string(*state.seed) + ",\n";
    out += "  \"net\": [\n";
    for (int i = 0; i < kNetRows; ++i) {
        out += "    [";
        for (int j = 0; j < kNetCols; ++j) {
            const Point3& p = state.net[i][j];
            out += j == 0 ? "[" : ", [";
            AppendNumber(out, p.x);
            out += ", ";
            AppendNumber(out, p.y);
            out += ", ";
            AppendNumber(out, p.z);
            out += "]";
        }
        // The last row gets no comma, since the JSON parser refuses one before a closing bracket.
        out += i + 1 < kNetRows ? "],\n" : "]\n";
    }
    out += "  ]\n}\n";
    return out;
}

std::variant<SurfaceState, NetFileError> ReadNetFile(std::string_view text)
{
    // Checked before parsing, so an oversized text costs no parse. A text of exactly the limit is
    // accepted.
    if (text.size() > kMaxNetFileSize)
        return Wrong("", "larger than " + std::to_string(kMaxNetFileSize) + " bytes");
    QJsonParseError parse {};
    const QJsonDocument document = QJsonDocument::fromJson(
        QByteArray(text.data(), static_cast<qsizetype>(text.size())), &parse);
    if (parse.error != QJsonParseError::NoError)
        return Wrong("",
            "not JSON (" + parse.errorString().toStdString() + " at byte "
                + std::to_string(parse.offset) + ")");
    if (!document.isObject())
        return Wrong("", "not a JSON object");
    const QJsonObject object = document.object();

    const QJsonValue format = object.value(QLatin1String("format"));
    if (format.isUndefined())
        return Wrong("format", "missing");
    if (format.toString().toStdString() != kNetFileFormat)
        return Wrong("format", "must be " + Quoted(kNetFileFormat));
    // Any positive int is accepted as a version first, so that a newer file gets its own message
    // below and not a plain range error. This comes before the other fields, whose rules a newer
    // version might change.
    const auto version = WholeNumber(object, "version", 1, std::numeric_limits<int>::max());
    if (const auto* error = std::get_if<NetFileError>(&version))
        return *error;
    if (std::get<long long>(version) > kNetFileVersion)
        return Wrong("version",
            std::to_string(std::get<long long>(version)) + " is newer than this program reads ("
                + std::to_string(kNetFileVersion) + ")");

    SurfaceState state;
    const QJsonValue kind = object.value(QLatin1String("kind"));
    if (kind.isUndefined())
        return Wrong("kind", "missing");
    const std::string kindName = kind.toString().toStdString();
    // "none" is compared separately from the named kinds and stands for a state without a surface.
    // This test also guarantees that the lookup dereferenced below holds a value.
    if (!kind.isString() || (kindName != "none" && !SurfaceKindFromName(kindName)))
        return Wrong("kind", "must be one of " + std::string(SurfaceKindNameList()) + " or none");
    state.kind = kindName == "none" ? kNoSurface : *SurfaceKindFromName(kindName);

    const auto density = WholeNumber(object, "density", kMinDensity, kMaxDensity);
    if (const auto* error = std::get_if<NetFileError>(&density))
        return *error;
    state.density = static_cast<int>(std::get<long long>(density));

    const auto tension = FloatNumber(object, "tension");
    if (const auto* error = std::get_if<NetFileError>(&tension))
        return *error;
    state.tension = std::get<float>(tension);
    // Tests the narrowed float, not the number in the file: 1.00000001 rounds to 1 and is
    // accepted.
    if (!(state.tension >= 0 && state.tension <= 1))
        return Wrong("tension", "must be a number from 0 to 1");
    const auto beta1 = FloatNumber(object, "beta1");
    if (const auto* error = std::get_if<NetFileError>(&beta1))
        return *error;
    state.beta1 = std::get<float>(beta1);
    // Also tested after narrowing: 1e-60 is above 0 as a double but becomes 0 as a float, and is
    // refused.
    if (!(state.beta1 > 0))
        return Wrong("beta1", "must be a number above 0");
    const auto beta2 = FloatNumber(object, "beta2");
    if (const auto* error = std::get_if<NetFileError>(&beta2))
        return *error;
    state.beta2 = std::get<float>(beta2);
    if (!(state.beta2 >= 0))
        return Wrong("beta2", "must be a number from 0 up");

    // The seed is the one optional field. If the key is present its value must be valid, even when
    // the seed would be dropped below.
    if (object.contains(QLatin1String("seed"))) {
        const auto seed = WholeNumber(object, "seed", 0, std::numeric_limits<std::uint32_t>::max());
        if (const auto* error = std::get_if<NetFileError>(&seed))
            return *error;
        state.seed = static_cast<std::uint32_t>(std::get<long long>(seed));
    }
    if (const std::optional<NetFileError> error = ReadNet(object, state.net))
        return *error;
    // Keeps the seed only while it still reproduces the net. Changing a single coordinate in the
    // file drops it, without an error, so a seed in the returned state can be relied on to rebuild
    // the same net.
    if (state.seed && !SameBits(state.net, GeneratedNet(*state.seed)))
        state.seed = std::nullopt;
    return state;
}

// Reads the file's bytes and hands them to ReadNetFile. Failures to open or read come back as
// errors with an empty field, so callers handle them like a fault in the content.
std::variant<SurfaceState, NetFileError> ReadNetFileAt(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return Wrong("", "cannot read " + path + ": " + std::strerror(errno));
    std::string text;
    char buffer[8192];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        text.append(buffer, got);
        // Stops as soon as the limit is passed, so at most one buffer of surplus is held even for
        // an endless input. ReadNetFile then reports the size.
        if (text.size() > kMaxNetFileSize)
            break;
    }
    // fread returns 0 both at the end and on an error; only ferror tells them apart. The flag and
    // errno are saved first because fclose ends the stream and may change errno.
    const bool failed = std::ferror(file) != 0;
    const int error = errno;
    std::fclose(file);
    if (failed)
        return Wrong("", "cannot read " + path + ": " + std::strerror(error));
    return ReadNetFile(text);
}

} // namespace surfaces
