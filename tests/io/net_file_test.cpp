/*
 * Checks the text form of a SurfaceState in both directions. States made from a seed or edited by
 * hand must survive FormatNetFile and ReadNetFile unchanged, and a bad text must give a
 * NetFileError that names the field at fault. The bad texts are mostly a good file with one
 * replacement, so that a single thing is wrong. A seed is tied to its net: the reader keeps it
 * only if it generates the net in the file, so states with an edited net clear it first. The last
 * test takes the same route through files on disk.
 */
#include "io/net_file.h"
#include "support/temporary_folder.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace surfaces {
namespace {

// Sets net and seed together so that they agree. The other fields keep their defaults, and the
// replacements in the bad-file table rely on how those are written, such as a density of 36 and a
// tension of 0.5.
SurfaceState SeedState(std::uint32_t seed)
{
    SurfaceState state;
    state.net = GeneratedNet(seed);
    state.seed = seed;
    return state;
}

// A net with the values that are hardest to write and read back: the
// smallest subnormal, neighbours of round numbers, the limits.
SurfaceState EditedState()
{
    SurfaceState state = SeedState(99);
    state.net[0][0] = Point3(0.0, std::numeric_limits<double>::denorm_min(), 0.1);
    // The neighbour of 1 differs from it in the last bit only, which 15 digits would lose. The
    // coordinate limit itself is still a legal value.
    state.net[1][2] = Point3(std::nextafter(1.0, 2.0), -kMaxNetCoordinate, 1e-300);
    state.net[5][5] = Point3(kMaxNetCoordinate, 1.0 / 3.0, -123456.789e-3);
    // The net is no longer the one seed 99 generates. With the seed left in, the reader would drop
    // it and the round trip would differ.
    state.seed = std::nullopt;
    state.kind = kTriangularBezier;
    state.density = 99;
    // Has no exact binary value, so it shows whether the float comes back as the same float.
    state.tension = 0.51f;
    state.beta1 = 1e-13f;
    state.beta2 = std::numeric_limits<float>::max();
    return state;
}

// For texts that should be good: an error is recorded with its message, and a default state is
// returned so the test can carry on.
SurfaceState Read(const std::string& text)
{
    const auto result = ReadNetFile(text);
    if (const auto* error = std::get_if<NetFileError>(&result))
        ADD_FAILURE() << error->Message();
    return std::get_if<SurfaceState>(&result) ? std::get<SurfaceState>(result) : SurfaceState {};
}

TEST(NetFile, ReadsBackWhatItWroteBitForBit)
{
    std::vector<SurfaceState> states;
    // 0 and 4294967295 are the ends of the 32-bit range.
    for (std::uint32_t seed : { 0u, 7u, 20240501u, 4294967295u })
        states.push_back(SeedState(seed));
    states.push_back(EditedState());
    SurfaceState coons = SeedState(5);
    coons.kind = kCoons;
    coons.net[3][3].z = 0.75;
    // One changed height is enough to part the net from its seed.
    coons.seed = std::nullopt;
    states.push_back(coons);
    for (const SurfaceState& state : states) {
        const std::string text = FormatNetFile(state);
        EXPECT_TRUE(SameBits(Read(text), state)) << text;
        // and the text is the same when written again
        EXPECT_EQ(FormatNetFile(Read(text)), text);
    }
}

TEST(NetFile, WritesSeventeenDigitsAndTheSeedOnlyOfAnUneditedNet)
{
    const std::string edited = FormatNetFile(EditedState());
    // Zero keeps its ".0", and 0.1 shows the 17 digits that identify a double.
    EXPECT_NE(edited.find("[0.0, 4.9406564584124654e-324, 0.10000000000000001]"), std::string::npos)
        << edited;
    // The float is written as the double it widens to, hence not as 0.51.
    EXPECT_NE(edited.find("\"tension\": 0.50999999046325684,"), std::string::npos) << edited;
    EXPECT_NE(edited.find("\"kind\": \"triangular\","), std::string::npos);
    // The key is left out altogether, not written as null.
    EXPECT_EQ(edited.find("\"seed\""), std::string::npos);
    EXPECT_NE(FormatNetFile(SeedState(7)).find("\"seed\": 7,"), std::string::npos);
}

TEST(NetFile, DropsASeedThatIsNotTheNetsOwn)
{
    std::string text = FormatNetFile(SeedState(7));
    // 9 is the length of the text being replaced, quotes and space included.
    text.replace(text.find("\"seed\": 7"), 9, "\"seed\": 8");
    // The mismatch isn't an error: the file is read, its coordinates win and only the seed goes.
    const SurfaceState state = Read(text);
    EXPECT_EQ(state.seed, std::nullopt);
    EXPECT_TRUE(SameBits(state.net, GeneratedNet(7)));
}

// The good file with the first occurrence of from replaced by to.
std::string Spoiled(const std::string& from, const std::string& to)
{
    // Seed 3's net with a first point easy to find
    SurfaceState state = SeedState(3);
    // Gives the first row the start [[-1.0, -1.0, 0.125], which the net cases search for. The seed
    // stays at 3 although the net has changed, so that the seed cases find an entry to replace.
    state.net[0][0].z = 0.125;
    std::string text = FormatNetFile(state);
    const std::size_t at = text.find(from);
    // Without this check, a pattern that no longer occurs would hand back a good file, and the
    // case would fail for a misleading reason.
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

TEST(NetFile, NamesTheFieldOfEveryBadFile)
{
    // The first point up to its third coordinate, which stays in place: replaced by "[-1.0, " it
    // leaves a point of two numbers.
    const std::string firstPoint = "[-1.0, -1.0, ";
    const struct {
        const char* name;
        std::string text;
        // The path of the bad value, net[0][0][1] being the second coordinate of the first point.
        // Empty where the file as a whole is refused, as for broken syntax or excess size.
        std::string field;
        std::string problem; // a part of it
    } cases[] = {
        { "empty", "", "", "not JSON" },
        { "not JSON", "surfaces net", "", "not JSON" },
        { "cut short", FormatNetFile(SeedState(3)).substr(0, 200), "", "not JSON" },
        { "an array", "[1, 2]", "", "not a JSON object" },
        { "NaN", Spoiled("\"tension\": 0.5", "\"tension\": NaN"), "", "not JSON" },
        { "no format", Spoiled("\"format\": \"surfaces-net\",", ""), "format", "missing" },
        { "other format", Spoiled("surfaces-net", "obj"), "format", "surfaces-net" },
        { "newer version", Spoiled("\"version\": 1", "\"version\": 2"), "version", "newer" },
        { "version zero", Spoiled("\"version\": 1", "\"version\": 0"), "version", "whole number" },
        { "version text", Spoiled("\"version\": 1", "\"version\": \"1\""), "version",
            "not a number" },
        { "no kind", Spoiled("\"kind\": \"none\",", ""), "kind", "missing" },
        { "unknown kind", Spoiled("\"none\"", "\"nurbs\""), "kind", "bezier" },
        { "kind a number", Spoiled("\"none\"", "2"), "kind", "bezier" },
        { "density 0", Spoiled("\"density\": 36", "\"density\": 0"), "density", "1 to 99" },
        { "density 100", Spoiled("\"density\": 36", "\"density\": 100"), "density", "1 to 99" },
        { "density 3.5", Spoiled("\"density\": 36", "\"density\": 3.5"), "density", "whole" },
        { "no density", Spoiled("\"density\": 36,", ""), "density", "missing" },
        { "tension 1.5", Spoiled("\"tension\": 0.5", "\"tension\": 1.5"), "tension", "0 to 1" },
        { "tension null", Spoiled("\"tension\": 0.5", "\"tension\": null"), "tension",
            "not a number" },
        { "infinite tension", Spoiled("\"tension\": 0.5", "\"tension\": 1e999"), "", "not JSON" },
        { "beta1 0", Spoiled("\"beta1\": 1.0", "\"beta1\": 0.0"), "beta1", "above 0" },
        { "beta1 beyond float", Spoiled("\"beta1\": 1.0", "\"beta1\": 1e39"), "beta1",
            "single-precision" },
        { "beta2 negative", Spoiled("\"beta2\": 0.0", "\"beta2\": -1.0"), "beta2", "from 0" },
        { "seed negative", Spoiled("\"seed\": 3", "\"seed\": -3"), "seed", "0 to 4294967295" },
        { "seed too big", Spoiled("\"seed\": 3", "\"seed\": 4294967296"), "seed", "4294967295" },
        { "no net", Spoiled("\"net\"", "\"nets\""), "net", "missing" },
        { "five rows", Spoiled("\"net\": [", "\"net\": [[], "), "net", "6 rows" },
        { "a row short", Spoiled("[[-1.0, -1.0, 0.125], ", "["), "net[0]", "6 points" },
        { "a point of two", Spoiled(firstPoint, "[-1.0, "), "net[0][0]", "point" },
        { "a coordinate text", Spoiled(firstPoint, "[-1.0, \"-1\", "), "net[0][0][1]",
            "not a number" },
        { "a coordinate infinite", Spoiled(firstPoint, "[-1.0, -1e400, "), "", "not JSON" },
        { "a coordinate too far", Spoiled(firstPoint, "[-1.0, -1000.5, "), "net[0][0][1]",
            "limit" },
        { "too large", std::string(kMaxNetFileSize + 1, ' '), "", "larger" },
    };
    for (const auto& c : cases) {
        const auto result = ReadNetFile(c.text);
        // Points into result, so it is valid only within this turn of the loop.
        const auto* error = std::get_if<NetFileError>(&result);
        ASSERT_NE(error, nullptr) << c.name;
        // The field has to match exactly, the problem only in part, so the wording can change
        // around the key phrase.
        EXPECT_EQ(error->field, c.field) << c.name << ": " << error->Message();
        EXPECT_NE(error->problem.find(c.problem), std::string::npos)
            << c.name << ": " << error->Message();
    }
}

TEST(NetFile, ReadsAFileOrSaysWhyNot)
{
    TemporaryFolder folder;
    WriteFile(folder / "net.json", FormatNetFile(EditedState()));
    const auto good = ReadNetFileAt(folder / "net.json");
    ASSERT_TRUE(std::holds_alternative<SurfaceState>(good));
    EXPECT_TRUE(SameBits(std::get<SurfaceState>(good), EditedState()));
    // Two ways to be unreadable: a path where nothing exists, and a folder in place of a file.
    for (const std::string& path : { folder / "missing.json", folder.path().string() }) {
        const auto bad = ReadNetFileAt(path);
        ASSERT_TRUE(std::holds_alternative<NetFileError>(bad)) << path;
        // The message must carry the path, so that a user can tell which file was meant.
        EXPECT_NE(
            std::get<NetFileError>(bad).Message().find("cannot read " + path), std::string::npos)
            << std::get<NetFileError>(bad).Message();
    }
}

} // namespace
} // namespace surfaces
