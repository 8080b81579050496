/*
 * Feeds word lists to ParseCommandLine and checks what comes back: parsed options, or an exit
 * status when there is nothing to run. Parse keeps the text of both streams, so the tests can also
 * tell which one was written to. Good lists are compared with the default options plus a row's
 * changes. Bad lists need status 2 and a first line that names the culprit, and help needs status
 * 0 with its text on standard output.
 */
#include "cli/command_line.h"
#include "cli/render_options.h"

#include <gtest/gtest.h>
#include <ostream>
#include <sstream>

namespace surfaces {

// Readable failures for the parsed request.
void PrintTo(const ExportOptions& o, std::ostream* os)
{
    *os << "{kind " << o.kind << ", seed " << (o.seed ? std::to_string(*o.seed) : "clock")
        << ", density " << o.density << ", beta1 " << o.beta1 << ", beta2 " << o.beta2
        << ", tension " << o.tension << ", format " << ExportFormatRow(o.format).name << ", output "
        << o.output.value_or("stdout") << "}";
}

namespace {

using Args = std::vector<std::string>;

// parsed is a variant that holds either the options of a command or an int, the exit status. The
// tests ask which one it is before they read it.
struct Outcome {
    CommandRequest parsed;
    std::string out;
    std::string err;
};

Outcome Parse(const Args& args)
{
    std::ostringstream out, err;
    // Kept in a local variable because parsing has to finish before the two streams are read.
    auto parsed = ParseCommandLine(args, out, err);
    return { std::move(parsed), out.str(), err.str() };
}

// The defaults with the given changes.
ExportOptions Expect(SurfaceKind kind, void (*change)(ExportOptions&) = nullptr)
{
    // Starting from the defaults means that a row names only what its arguments alter. change is a
    // plain function pointer, so a lambda converts to it only while it captures nothing; null
    // leaves just the kind set.
    ExportOptions options;
    options.kind = kind;
    if (change)
        change(options);
    return options;
}

} // namespace

TEST(ParseCommandLine, ReadsGoodArgumentListsIntoStoredValues)
{
    // Some values are replaced rather than refused. Negative beta1 and beta2 come back as the
    // defaults, and a beta1 of 0 becomes 1e-13. A seed of 0 is a real seed, distinct from no seed
    // at all, and 4294967295 is the largest that fits 32 bits. A word such as "-2" behind an
    // option is its value, not another option.
    const struct {
        Args args;
        ExportOptions expected;
    } cases[] = {
        { { "export", "--surface", "bezier" }, Expect(kBezier) },
        { { "export", "--surface=coons" }, Expect(kCoons) },
        { { "export", "--surface", "triangular", "--seed", "0" },
            Expect(kTriangularBezier, [](ExportOptions& o) { o.seed = 0u; }) },
        { { "export", "--seed", "4294967295", "--surface", "bspline" },
            Expect(kBSpline, [](ExportOptions& o) { o.seed = 4294967295u; }) },
        { { "export", "--surface", "cardinal", "--tension", "0.51" },
            Expect(kCardinal, [](ExportOptions& o) { o.tension = 0.51f; }) },
        { { "export", "--surface", "cardinal", "--tension=1" },
            Expect(kCardinal, [](ExportOptions& o) { o.tension = 1.0f; }) },
        { { "export", "--surface", "cardinal", "--tension", "0" },
            Expect(kCardinal, [](ExportOptions& o) { o.tension = 0.0f; }) },
        // Negative values as their own word and after '='.
        { { "export", "--surface", "beta", "--beta1", "-2" }, Expect(kBetaSpline) },
        { { "export", "--surface", "beta", "--beta1=-2", "--beta2", "-0.5" }, Expect(kBetaSpline) },
        { { "export", "--surface", "beta", "--beta1", "0" },
            Expect(kBetaSpline, [](ExportOptions& o) { o.beta1 = 1e-13f; }) },
        { { "export", "--surface", "beta", "--beta1", "0.3", "--beta2", "+4e1" },
            Expect(kBetaSpline, [](ExportOptions& o) { o.beta1 = 0.3f, o.beta2 = 40.0f; }) },
        // Density outside 1..99 becomes 18, however far outside.
        { { "export", "--surface", "bezier", "--density", "5" },
            Expect(kBezier, [](ExportOptions& o) { o.density = 5; }) },
        { { "export", "--surface", "bezier", "--density", "99" },
            Expect(kBezier, [](ExportOptions& o) { o.density = 99; }) },
        { { "export", "--surface", "bezier", "--density", "0" },
            Expect(kBezier, [](ExportOptions& o) { o.density = 18; }) },
        { { "export", "--surface", "bezier", "--density", "100" },
            Expect(kBezier, [](ExportOptions& o) { o.density = 18; }) },
        { { "export", "--surface", "bezier", "--density=-5" },
            Expect(kBezier, [](ExportOptions& o) { o.density = 18; }) },
        { { "export", "--surface", "bezier", "--density", "123456789012345678901234" },
            Expect(kBezier, [](ExportOptions& o) { o.density = 18; }) },
        { { "export", "--surface", "bezier", "--format", "obj", "--output", "out.obj" },
            Expect(kBezier,
                [](ExportOptions& o) {
                    // An extension and a --format that agree; the output name is stored as it was
                    // given.
                    o.format = ExportFormat::kObj;
                    o.output = "out.obj";
                }) },
        { { "export", "--surface", "bezier", "--format", "csv" }, Expect(kBezier) },
        // Without --format the output's extension names the format.
        { { "export", "--surface", "bezier", "--output", "part.STP" },
            Expect(kBezier,
                [](ExportOptions& o) {
                    // The extension is matched without regard to case, while the name keeps its
                    // capitals. An explicit --format wins over the extension, as the mesh.stl row
                    // shows, and only the last extension counts: "mesh.stl.bak" names no format
                    // and stays with the default, CSV.
                    o.format = ExportFormat::kStep;
                    o.output = "part.STP";
                }) },
        { { "export", "--surface", "bezier", "--output", "mesh.stl", "--format", "csv" },
            Expect(kBezier, [](ExportOptions& o) { o.output = "mesh.stl"; }) },
        { { "export", "--surface", "bezier", "--output", "mesh.stl.bak" },
            Expect(kBezier, [](ExportOptions& o) { o.output = "mesh.stl.bak"; }) },
    };
    for (const auto& c : cases) {
        const Outcome outcome = Parse(c.args);
        const ExportOptions* options = std::get_if<ExportOptions>(&outcome.parsed);
        // Asserted because the next line dereferences the pointer. The message adds the parser's
        // own text, which tells why a good list was refused.
        ASSERT_NE(options, nullptr) << testing::PrintToString(c.args) << ": " << outcome.err;
        // The options are compared as one value, so a row also fails when its arguments disturb a
        // field it is not about.
        EXPECT_EQ(*options, c.expected) << testing::PrintToString(c.args);
        // Replaced values are not reported: a density of 100 becomes 18 and the error stream stays
        // empty.
        EXPECT_EQ(outcome.err, "");
    }
}

TEST(ParseCommandLine, RejectsBadArgumentListsWithOneLineNamingOptionAndValue)
{
    // Numbers that can be read but not stored are refused like plain words: 1e39 is beyond a
    // float's largest value, about 3.4e38, and 4294967296 is one more than 32 bits hold. Tension
    // is refused outside 0 to 1. Density is split: a whole number out of range is replaced, as the
    // table of good lists shows, but 5.5 and "many" are errors.
    const struct {
        Args args;
        std::vector<std::string> named; // words the message line must contain
    } cases[] = {
        { { "export", "--surface", "bezier", "--beta1", "abc" }, { "--beta1", "'abc'" } },
        { { "export", "--surface", "bezier", "--beta1", "nan" }, { "--beta1", "'nan'" } },
        { { "export", "--surface", "bezier", "--beta2=-inf" }, { "--beta2", "'-inf'" } },
        { { "export", "--surface", "bezier", "--beta1", "1e39" }, { "--beta1", "'1e39'" } },
        { { "export", "--surface", "bezier", "--beta1", "1,5" }, { "--beta1", "'1,5'" } },
        { { "export", "--surface", "bezier", "--beta1=" }, { "--beta1" } },
        { { "export", "--surface", "bezier", "--tension", "1.5" }, { "--tension", "'1.5'" } },
        { { "export", "--surface", "bezier", "--tension", "-0.1" }, { "--tension", "'-0.1'" } },
        { { "export", "--surface", "bezier", "--density", "5.5" }, { "--density", "'5.5'" } },
        { { "export", "--surface", "bezier", "--density", "many" }, { "--density", "'many'" } },
        { { "export", "--surface", "bezier", "--seed", "-1" }, { "--seed", "'-1'" } },
        { { "export", "--surface", "bezier", "--seed", "4294967296" },
            { "--seed", "'4294967296'" } },
        { { "export", "--surface", "sphere" }, { "--surface", "'sphere'" } },
        { { "export", "--surface", "bezier", "--format", "dxf" }, { "--format", "'dxf'" } },
        // Unknown option, missing value, missing option, stray words.
        { { "export", "--surface", "bezier", "--colour", "red" }, { "--colour" } },
        { { "export", "--surface", "bezier", "--beta1" }, { "--beta1", "missing" } },
        { { "export", "--surface" }, { "--surface", "missing" } },
        { { "export", "--seed", "3" }, { "--surface", "required" } },
        { { "export", "--surface", "bezier", "extra" }, { "extra" } },
        { { "render", "--output", "x.png" }, { "--surface", "required" } },
        { { "--seed", "3" }, { "--seed" } },
        { {}, { "export" } },
    };
    for (const auto& c : cases) {
        const Outcome outcome = Parse(c.args);
        const std::string label = testing::PrintToString(c.args);
        // Points into outcome, so outcome has to stay a named variable for as long as status is
        // used.
        const int* status = std::get_if<int>(&outcome.parsed);
        ASSERT_NE(status, nullptr) << label;
        EXPECT_EQ(*status, 2) << label;
        // A refused list may write to the error stream only, so that output sent to a file or pipe
        // stays empty.
        EXPECT_EQ(outcome.out, "") << label;

        // Only the first line is searched, because the usage text behind it could contain the
        // option's name and satisfy the check. If there is no line break, find gives npos and
        // substr takes the whole text.
        const std::string line = outcome.err.substr(0, outcome.err.find('\n'));
        EXPECT_EQ(line.rfind("surfaces: ", 0), 0u) << label << ": " << line;
        // The quotes in words such as "'abc'" are part of the search, so the message has to show
        // the value quoted, exactly as it was typed.
        for (const std::string& word : c.named)
            EXPECT_NE(line.find(word), std::string::npos) << label << ": " << line;
        // Searched in the whole text, since the usage follows the message line.
        EXPECT_NE(outcome.err.find("Usage: surfaces"), std::string::npos) << label;
    }
}

TEST(ParseCommandLine, HelpPrintsUsageOnStandardOutput)
{
    // Help comes before the other checks: "export --help" succeeds although the required --surface
    // is missing. In the last row it also stops a complete command, which gives a status instead
    // of options.
    const struct {
        Args args;
        std::string mentions;
    } cases[] = {
        { { "--help" }, "export" },
        { { "-h" }, "export" },
        { { "export", "--help" }, "--surface KIND" },
        { { "export", "--surface", "bezier", "--help" }, "--output FILE" },
    };
    for (const auto& c : cases) {
        const Outcome outcome = Parse(c.args);
        const std::string label = testing::PrintToString(c.args);
        // Asserted first, because std::get throws when the variant holds another type.
        ASSERT_TRUE(std::holds_alternative<int>(outcome.parsed)) << label;
        EXPECT_EQ(std::get<int>(outcome.parsed), 0) << label;
        EXPECT_NE(outcome.out.find("Usage: surfaces"), std::string::npos) << label;
        // The word looked for differs by row: general help has to mention the command, and help
        // after export has to list its options.
        EXPECT_NE(outcome.out.find(c.mentions), std::string::npos) << label;
        EXPECT_EQ(outcome.err, "") << label;
    }
}

} // namespace surfaces
