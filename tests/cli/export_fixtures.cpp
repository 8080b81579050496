/*
 * Gives the export tests an oracle and the means to compare with it. One side drives a
 * SurfaceEngine directly; the other splits exported CSV text into lines and parses them into
 * points. NaN marks the samples the evaluator left alone, and doubles are compared by their bits.
 */
#include "export_fixtures.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <sstream>

namespace surfaces {

void EvaluateDirectly(SurfaceEngine& engine, const ExportOptions& options, std::uint32_t seed)
{
    engine.Density = options.density;
    engine.SeedRandom(seed);
    // A failed ASSERT leaves only this function: the calling test goes on, with an engine that was
    // not evaluated.
    ASSERT_EQ(engine.CreateNet(6, 6), 0);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (int l = 0; l < engine.SampRows; ++l)
        std::fill(engine.Samp[l], engine.Samp[l] + engine.SampCols, Point3(nan, nan, nan));
    engine.SurfKind = options.kind;
    engine.TensionA = options.tension;
    engine.Beta1 = options.beta1;
    engine.Beta2 = options.beta2;
    ASSERT_TRUE(engine.EvaluateSurface());
}

std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

namespace {

template <typename T> T ReadField(std::string_view field, const std::string& line)
{
    T value {};
    const auto [ptr, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
    // The parse must also use up the field: "1.5x" reads as 1.5 but stops at the x, and so counts
    // as bad.
    EXPECT_TRUE(ec == std::errc() && ptr == field.data() + field.size())
        << "bad field '" << field << "' in line: " << line;
    return value;
}

} // namespace

std::vector<CsvPoint> ReadCsvPoints(const std::string& csv)
{
    std::vector<CsvPoint> points;
    const std::vector<std::string> lines = SplitLines(csv);
    for (std::size_t n = 1; n < lines.size(); ++n) {
        const std::string& line = lines[n];
        std::vector<std::string_view> fields;
        std::string_view rest(line);
        for (std::size_t comma; (comma = rest.find(',')) != std::string_view::npos;) {
            fields.push_back(rest.substr(0, comma));
            rest.remove_prefix(comma + 1);
        }
        // The last field has no comma after it: "net,0,1,2,3,4" gives five fields in the loop and
        // the sixth here.
        fields.push_back(rest);
        EXPECT_EQ(fields.size(), 6u) << "line " << n << ": " << line;
        // EXPECT_EQ does not stop the function, so a line of the wrong length is dropped before
        // fields[5] is read.
        if (fields.size() != 6)
            continue;
        points.push_back({ std::string(fields[0]), ReadField<int>(fields[1], line),
            ReadField<int>(fields[2], line), ReadField<double>(fields[3], line),
            ReadField<double>(fields[4], line), ReadField<double>(fields[5], line) });
    }
    return points;
}

bool IsWritten(const Point3& sample)
{
    return !std::isnan(sample.x);
}

bool SameBits(const Point3& p, double x, double y, double z)
{
    // Unlike ==, this tells 0.0 from -0.0 and finds a NaN equal to the same NaN.
    return std::bit_cast<std::uint64_t>(p.x) == std::bit_cast<std::uint64_t>(x)
        && std::bit_cast<std::uint64_t>(p.y) == std::bit_cast<std::uint64_t>(y)
        && std::bit_cast<std::uint64_t>(p.z) == std::bit_cast<std::uint64_t>(z);
}

} // namespace surfaces
