/*
 * Checks the net command and the --net option: a net file written from a seed must export just as
 * the seed does, an edited file must export its own points, and bad options must end with status 2
 * and a named cause. Most cases run in this process through RunWords; the last test starts the
 * real program. FormatNetFile and ReadNetFileAt make and inspect the files without going through
 * the command line.
 */
#include "cli/command_line.h"
#include "io/net_file.h"
#include "support/program_run.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>
#include <sstream>

namespace surfaces {
namespace {

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

Outcome RunWords(const std::vector<std::string>& words)
{
    std::ostringstream out;
    std::ostringstream err;
    const int status = RunCommandLine(words, out, err);
    return { status, out.str(), err.str() };
}

TEST(NetCommand, WritesTheNetFileOfASeedAndExportDrawsItAsTheSeedWould)
{
    // Given the net file of a seed with a kind and a parameter
    TemporaryFolder folder;
    const std::string file = folder / "seven.json";
    const Outcome written = RunWords({ "net", "--seed", "7", "--surface", "cardinal", "--tension",
        "0.3", "--density", "12", "--output", file });
    ASSERT_EQ(written.status, 0) << written.err;
    EXPECT_EQ(written.err, "");
    // The result is a variant that holds a SurfaceState only when the file could be read, so this
    // is asserted before std::get, which would throw on the other alternative.
    const auto read = ReadNetFileAt(file);
    ASSERT_TRUE(std::holds_alternative<SurfaceState>(read));
    EXPECT_EQ(std::get<SurfaceState>(read).seed, 7u);
    EXPECT_EQ(std::get<SurfaceState>(read).kind, kCardinal);

    // Then exporting it is exporting the seed with those options, and the
    // options after --net change what the file says
    const struct {
        std::vector<std::string> fromFile;
        std::vector<std::string> fromSeed;
    } cases[] = {
        { { "export", "--net", file },
            { "export", "--seed", "7", "--surface", "cardinal", "--tension", "0.3", "--density",
                "12" } },
        { { "export", "--net", file, "--surface", "coons", "--density", "20" },
            { "export", "--seed", "7", "--surface", "coons", "--density", "20" } },
    };
    // In the second case the file still says tension 0.3 while the seed's run has the default: the
    // outputs agree because a Coons surface does not depend on it.
    for (const auto& c : cases) {
        const Outcome a = RunWords(c.fromFile);
        const Outcome b = RunWords(c.fromSeed);
        ASSERT_EQ(a.status, 0) << a.err;
        EXPECT_EQ(a.err, "");
        EXPECT_EQ(a.out, b.out);
    }
}

TEST(NetCommand, AnEditedNetFileIsExportedWithItsOwnPoints)
{
    TemporaryFolder folder;
    SurfaceState state;
    state.net = GeneratedNet(3);
    // One point is moved away from what the seed generates, so an export that rebuilt the net from
    // a seed would not contain it.
    state.net[2][2] = Point3(0.1, 0.2, 0.9);
    state.kind = kBSpline;
    state.density = 6;
    WriteFile(folder / "edited.json", FormatNetFile(state));
    const Outcome run = RunWords({ "export", "--net", folder / "edited.json" });
    ASSERT_EQ(run.status, 0) << run.err;
    // The CSV has 17 significant digits, enough to read the same double back; 0.1 therefore shows
    // as 0.10000000000000001.
    EXPECT_NE(run.out.find("net,2,2,0.10000000000000001,0.20000000000000001,0.90000000000000002"),
        std::string::npos)
        << run.out.substr(0, 400);
}

TEST(NetCommand, BadNetOptionsEndWithStatusTwoAndNameTheCause)
{
    TemporaryFolder folder;
    // This file holds a net but no surface kind, which is an error for export unless --surface
    // supplies one.
    WriteFile(folder / "plain.json", FormatNetFile(SurfaceState { GeneratedNet(1) }));
    WriteFile(folder / "garbage.json", "{ \"format\": \"surfaces-net\", \"version\": 1 }");
    WriteFile(folder / "beta.json", [] {
        std::string text = FormatNetFile(SurfaceState { GeneratedNet(1) });
        // 12 is the length of the text found. If the format ever wrote beta1 differently, find
        // would give npos and replace would throw, so the case cannot silently test an unchanged
        // file.
        text.replace(text.find("\"beta1\": 1.0"), 12, "\"beta1\": -1.0");
        return text;
    }());
    const struct {
        std::vector<std::string> words;
        std::vector<std::string> named;
    } cases[] = {
        { { "export", "--net", folder / "plain.json", "--seed", "3" }, { "--net", "--seed" } },
        { { "render", "--net", folder / "plain.json", "--seed", "3", "--output", "x.png" },
            { "--net", "--seed" } },
        { { "export", "--net", folder / "plain.json" }, { "--surface", "no surface kind" } },
        { { "export", "--net", folder / "missing.json" },
            { "--net", "missing.json", "No such file" } },
        { { "export", "--net", folder / "garbage.json", "--surface", "bezier" },
            { "--net", "\"kind\": missing" } },
        { { "export", "--net", folder / "beta.json", "--surface", "beta" },
            { "--net", "\"beta1\"" } },
        { { "net", "--seed", "3" }, { "--output", "required" } },
        { { "net", "--seed", "x", "--output", folder / "n.json" }, { "--seed", "'x'" } },
    };
    for (const auto& c : cases) {
        const Outcome run = RunWords(c.words);
        const std::string label = testing::PrintToString(c.words);
        EXPECT_EQ(run.status, 2) << label;
        EXPECT_EQ(run.out, "") << label;
        // The cause has to stand in the first line; whatever is printed after it does not count.
        const std::string line = run.err.substr(0, run.err.find('\n'));
        for (const std::string& word : c.named)
            EXPECT_NE(line.find(word), std::string::npos) << label << ": " << line;
    }
    // The bad seed must be refused before the output file is created.
    EXPECT_FALSE(std::filesystem::exists(folder / "n.json"));
}

TEST(NetCommand, TheProgramWritesANetFileAndFailsToWriteWithStatusOne)
{
    TemporaryFolder folder;
    const ProgramRun good
        = RunProgram(folder, "net --seed 20240501 --output '" + (folder / "net.json") + "'");
    ASSERT_EQ(good.status, 0) << good.err;
    const auto read = ReadNetFileAt(folder / "net.json");
    ASSERT_TRUE(std::holds_alternative<SurfaceState>(read));
    // The net has to come through the text form and back without losing a bit.
    EXPECT_TRUE(SameBits(std::get<SurfaceState>(read).net, GeneratedNet(20240501)));
    EXPECT_EQ(std::get<SurfaceState>(read).kind, kNoSurface);

    const ProgramRun bad
        = RunProgram(folder, "net --seed 1 --output '" + (folder / "no/such/net.json") + "'");
    // Status 1, not 2: the words are valid and it is the writing that fails.
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.err.find("no/such/net.json"), std::string::npos) << bad.err;
}

} // namespace
} // namespace surfaces
