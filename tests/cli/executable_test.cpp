#include "export_fixtures.h"
#include "io/surface_export.h"
#include "support/program_run.h"

#include <gtest/gtest.h>

namespace surfaces {

// The real program, run with no display.

TEST(SurfacesExecutable, ExportsAnObjFileWithoutADisplay)
{
    // Given a seeded Coons surface exported to a file
    TemporaryFolder folder;
    const ProgramRun run = RunProgram(folder,
        "export --surface coons --seed 7 --density 12 --format obj --output '"
            + (folder / "coons.obj") + "'");

    // Then the file holds what the evaluator computes, and nothing is printed
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
    ExportOptions options;
    options.kind = kCoons;
    options.density = 12;
    SurfaceEngine oracle;
    EvaluateDirectly(oracle, options, 7);
    EXPECT_EQ(ReadFile(folder / "coons.obj"), FormatSurfaceObj(oracle));
}

TEST(SurfacesExecutable, WithoutASeedPrintsTheClockSeedThatRepeatsTheRun)
{
    // Given a run seeded from the clock, with a negative beta1 and a low density
    TemporaryFolder folder;
    const ProgramRun run = RunProgram(folder, "export --surface beta --beta1 -2 --density 5");

    // Then stderr names the seed, and that seed rebuilds the same CSV
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.err.rfind("seed: ", 0), 0u) << run.err;
    const unsigned long seed = std::stoul(run.err.substr(6));
    EXPECT_EQ(run.err, "seed: " + std::to_string(seed) + "\n");
    ExportOptions options;
    options.kind = kBetaSpline;
    options.density = 5;
    SurfaceEngine oracle;
    EvaluateDirectly(oracle, options, static_cast<std::uint32_t>(seed));
    EXPECT_EQ(run.out, FormatSurfaceCsv(oracle));
}

TEST(SurfacesExecutable, ExitStatusesOfUsageAndOutputErrors)
{
    TemporaryFolder folder;
    const struct {
        std::string arguments;
        std::string stdoutTarget;
        int status;
        std::string firstLine;
    } cases[] = {
        { "--help", "", 0, "" },
        { "export --surface bezier --tension 2", "", 2,
            "surfaces: --tension: '2' is not a number from 0 to 1" },
        { "export --surface bezier --seed 1 --output '" + (folder / "none/x.csv") + "'", "", 1,
            "surfaces: cannot write " + (folder / "none/x.csv")
                + ": cannot create a temporary file beside it: No such file or directory" },
        { "export --surface bezier --seed 1", "/dev/full", 1,
            "surfaces: cannot write the standard output" },
    };
    for (const auto& c : cases) {
        const ProgramRun run = RunProgram(folder, c.arguments, c.stdoutTarget);
        EXPECT_EQ(run.status, c.status) << c.arguments << "\n" << run.err;
        EXPECT_EQ(run.err.substr(0, run.err.find('\n')), c.firstLine) << c.arguments;
        if (c.status == 2) {
            EXPECT_NE(run.err.find("Usage: surfaces export"), std::string::npos) << run.err;
        }
    }
}

} // namespace surfaces
