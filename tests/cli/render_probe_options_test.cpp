/*
 * Checks how the render command reads --probe, --compare and --six-up, and which bad uses it
 * refuses. The parsing cases go through ParseRender, which stops after ParseCommandLine, so no
 * picture is drawn. The last two cases call RunCommandLine and expect a failing status: 2 for a
 * usage error, 1 for a picture size that cannot hold the tiles.
 */
#include "cli/command_line.h"
#include "cli/render_options.h"

#include <gtest/gtest.h>
#include <sstream>

namespace surfaces {

namespace {

struct Parsed {
    CommandRequest request;
    // -1 when parsing gave a request instead of a status.
    int status; // the run's exit status, for the cases that end early
    std::string err;
};

Parsed ParseRender(std::vector<std::string> words)
{
    words.insert(words.begin(), { "render", "--output", "x.png" });
    std::ostringstream out, err;
    auto request = ParseCommandLine(words, out, err);
    const int* status = std::get_if<int>(&request);
    // Initialisers in braces run left to right, so request is moved from before *status is read.
    // That works because a moved-from variant keeps its alternative, and moving an int leaves its
    // value.
    return { std::move(request), status ? *status : -1, err.str() };
}

} // namespace

TEST(RenderProbeOptions, ReadProbeCompareAndSixUp)
{
    const Parsed parsed = ParseRender(
        { "--surface", "bspline", "--probe", "0.25,1", "--compare", "coons", "--six-up" });
    ASSERT_TRUE(std::holds_alternative<RenderOptions>(parsed.request)) << parsed.err;
    const RenderOptions& options = std::get<RenderOptions>(parsed.request);
    ASSERT_TRUE(options.frame.Probe);
    // Both values are exact in binary, so plain equality holds; 1 also shows that the upper end of
    // the range is accepted.
    EXPECT_EQ((*options.frame.Probe)[0], 0.25);
    EXPECT_EQ((*options.frame.Probe)[1], 1.0);
    EXPECT_EQ(options.frame.Compare, kCoons);
    EXPECT_TRUE(options.sixUp);
    const Parsed plain = ParseRender({ "--surface", "bspline" });
    const RenderOptions& none = std::get<RenderOptions>(plain.request);
    EXPECT_FALSE(none.frame.Probe);
    EXPECT_EQ(none.frame.Compare, kNoSurface);
    EXPECT_FALSE(none.sixUp);
}

TEST(RenderProbeOptions, BadValuesAreUsageErrorsNamingTheOption)
{
    const struct {
        std::vector<std::string> words;
        // Searched for as a substring, so an entry may hold just the start of the message.
        std::string message;
    } cases[] = {
        { { "--probe", "0.5" }, "--probe: '0.5' is not two numbers U,V from 0 to 1" },
        { { "--probe", "1.5,0" }, "--probe: '1.5,0' is not two numbers" },
        { { "--probe", "0,-0.1" }, "--probe: '0,-0.1' is not two numbers" },
        { { "--probe", "nan,0" }, "--probe: 'nan,0' is not two numbers" },
        { { "--probe", "0.5,0.5x" }, "--probe: '0.5,0.5x' is not two numbers" },
        { { "--compare", "none" }, "--compare: 'none' is not a surface kind" },
        { { "--six-up", "on" }, "unexpected argument 'on'" },
    };
    for (const auto& c : cases) {
        std::vector<std::string> words = { "--surface", "bezier" };
        words.insert(words.end(), c.words.begin(), c.words.end());
        const Parsed parsed = ParseRender(words);
        EXPECT_EQ(parsed.status, 2) << c.message;
        EXPECT_NE(parsed.err.find(c.message), std::string::npos) << parsed.err;
    }
}

TEST(RenderProbeOptions, AProbeOutsideTheTriangleIsRefusedBeforeRendering)
{
    std::ostringstream out, err;
    // Each coordinate is within 0 to 1, but 0.7 + 0.6 = 1.3 puts the point beyond the triangle's
    // slanted edge.
    const int status = RunCommandLine({ "render", "--surface", "triangular", "--seed", "1",
                                          "--probe", "0.7,0.6", "--output", "never.png" },
        out, err);
    EXPECT_EQ(status, 2);
    EXPECT_NE(
        err.str().find("--probe: 0.7,0.6 lies outside the triangular patch"), std::string::npos)
        << err.str();
}

} // namespace surfaces

namespace surfaces {

TEST(RenderProbeOptions, SixUpTooSmallForItsTilesFailsWithTheSizeItNeeds)
{
    std::ostringstream out, err;
    const int status = RunCommandLine({ "render", "--surface", "bezier", "--seed", "1", "--six-up",
                                          "--size", "200x40", "--output", "never.png" },
        out, err);
    EXPECT_EQ(status, 1);
    // The text stops after "3x", so the test does not pin the smallest height.
    EXPECT_NE(err.str().find(
                  "a six-up picture of 200x40 has no room for its tiles: it needs at least 3x"),
        std::string::npos)
        << err.str();
}

} // namespace surfaces
