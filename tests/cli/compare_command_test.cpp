/*
 * Runs the compare command and checks its two printed distances against those computed straight
 * from the core. Compare splits one string into words and runs the command inside the test
 * process, while Expected builds the same surface and calls SchemeDeviation, so a mismatch points
 * at the command's parsing or printing. The last test goes through RunProgram instead and checks
 * only the form of the output.
 */
#include "cli/command_line.h"
#include "cli/compare_command.h"
#include "cli/surface_build.h"
#include "support/program_run.h"
#include "surfaces/surface_deviation.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace surfaces {

namespace {

struct CompareRun {
    int status;
    std::string out;
    std::string err;
};

CompareRun Compare(const std::string& arguments)
{
    std::vector<std::string> args { "compare" };
    // Splits at white space and knows no quotes, so an argument cannot contain a space.
    std::istringstream words(arguments);
    for (std::string word; words >> word;)
        args.push_back(word);
    std::ostringstream out, err;
    const int status = RunCommandLine(args, out, err);
    return { status, out.str(), err.str() };
}

// The deviation the command should print, from the core directly.
Deviation Expected(SurfaceKind kind, SurfaceKind with, std::uint32_t seed, int density)
{
    // Fields not set here keep their defaults, which have to be the ones the command uses for
    // options left out, or the numbers would differ.
    CompareOptions options;
    options.kind = kind;
    options.with = with;
    options.seed = seed;
    options.density = density;
    SurfaceEngine engine;
    std::ostringstream ignored;
    // EXPECT, because ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(BuildSurface(engine, options, ignored));
    return SchemeDeviation(engine, kind, with);
}

} // namespace

TEST(CompareCommand, PrintsMaxAndRmsWithSeventeenDigitsThatReadBack)
{
    // Given a Bezier patch measured against the Cardinal spline of its net
    const CompareRun run = Compare("--surface bezier --with cardinal --seed 7 --density 12");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // Then two lines, "max D" and "rms D", whose numbers are the core's to the bit
    const Deviation expected = Expected(kBezier, kCardinal, 7, 12);
    std::istringstream lines(run.out);
    std::string maxWord, rmsWord, maxText, rmsText, rest;
    // Extraction skips spaces and line breaks alike, so the exact layout is left to the last check
    // of this test.
    lines >> maxWord >> maxText >> rmsWord >> rmsText;
    EXPECT_EQ(maxWord, "max");
    EXPECT_EQ(rmsWord, "rms");
    EXPECT_FALSE(lines >> rest);
    // Exact equality is meant: seventeen significant digits are enough to give back any double
    // unchanged.
    EXPECT_EQ(std::stod(maxText), expected.max);
    EXPECT_EQ(std::stod(rmsText), expected.rms);
    // Rules out two zeros that agree without having measured anything.
    EXPECT_GT(expected.max, 0);
    // Counts significant digits. The exponent is cut off, the sign and the point are skipped, and
    // zeros count only after the first other digit: "0.0120e-3" has 3.
    const auto digits = [](const std::string& text) {
        const std::string mantissa = text.substr(0, text.find('e'));
        int count = 0;
        bool leading = true;
        for (char c : mantissa) {
            if (c < '0' || c > '9')
                continue;
            leading = leading && c == '0';
            count += leading ? 0 : 1;
        }
        return count;
    };
    EXPECT_LE(digits(maxText), 17);
    EXPECT_EQ(run.out, "max " + maxText + "\nrms " + rmsText + "\n");
}

TEST(CompareCommand, SameKindIsZeroAndAHalfCoveredPatchSaysSo)
{
    const CompareRun same = Compare("--surface coons --with coons --seed 3");
    ASSERT_EQ(same.status, 0) << same.err;
    EXPECT_EQ(same.out, "max 0\nrms 0\n");
    // The Bezier samples outside the triangular patch are counted on stderr.
    const CompareRun half = Compare("--surface bezier --with triangular --seed 3 --density 5");
    // Samples beyond the edge are a note on the error stream, not a failure, so the status stays
    // 0.
    ASSERT_EQ(half.status, 0) << half.err;
    EXPECT_NE(
        half.err.find(" samples of bezier lie beyond the edge of triangular"), std::string::npos)
        << half.err;
}

TEST(CompareCommand, BadOrMissingKindIsAUsageError)
{
    // In turn: --with missing, its kind unknown, --surface missing, and a density that is no
    // number.
    for (const char* arguments : { "--surface bezier", "--surface bezier --with nothing",
             "--with bezier", "--surface bezier --with coons --density x" }) {
        const CompareRun run = Compare(arguments);
        EXPECT_EQ(run.status, 2) << arguments;
        EXPECT_EQ(run.out, "") << arguments;
        EXPECT_EQ(run.err.rfind("surfaces: ", 0), 0u) << arguments;
    }
    const CompareRun bad = Compare("--surface bezier --with nothing");
    EXPECT_NE(bad.err.find("--with: 'nothing' is not a surface kind"), std::string::npos)
        << bad.err;
}

TEST(CompareCommand, TheProgramRunsItWithoutADisplay)
{
    TemporaryFolder folder;
    const ProgramRun run = RunProgram(folder, "compare --surface bspline --with beta --seed 1");
    ASSERT_EQ(run.status, 0) << run.err;
    // "max " has to be the very first output, so nothing may be printed ahead of the result.
    EXPECT_EQ(run.out.rfind("max ", 0), 0u);
    EXPECT_NE(run.out.find("\nrms "), std::string::npos);
}

} // namespace surfaces
