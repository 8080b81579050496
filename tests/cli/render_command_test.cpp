/*
 * Tests the render command in two stages. The command line tests parse words in this process and
 * compare the RenderOptions they give, or look for status 2 and a named cause. The picture tests
 * run the real program and read its PNG back; to know where the surface should appear, they build
 * the same surface here and draw it into a RecordingGl, whose matrices project the samples to
 * pixels. Where the program reports that it has no OpenGL, the checks that need a picture are
 * skipped.
 */
#include "cli/command_line.h"
#include "cli/render_options.h"
#include "cli/surface_build.h"
#include "render/frame_pixels.h"
#include "support/program_run.h"
#include "support/recording_gl.h"

#include <QImage>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>

namespace surfaces {

namespace {

using Args = std::vector<std::string>;

// The request holds RenderOptions when the words are accepted and an int, the exit status, when
// they are refused.
struct Parsed {
    CommandRequest request;
    std::string err;
};

Parsed Parse(const Args& args)
{
    // What goes to out is dropped: the cases look at the request and the error text.
    std::ostringstream out, err;
    CommandRequest request = ParseCommandLine(args, out, err);
    return { std::move(request), err.str() };
}

Args RenderArgs(const Args& more)
{
    // A complete, valid command line to start from, so that a refusal can only come from the words
    // a case adds.
    Args args { "render", "--surface", "coons", "--output", "coons.png" };
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// The request of RenderArgs with the given changes.
RenderOptions Expect(void (*change)(RenderOptions&) = nullptr)
{
    RenderOptions options;
    options.kind = kCoons;
    options.output = "coons.png";
    // A null change leaves the defaults as they are. The lambdas in the cases capture nothing,
    // which is what lets them convert to this plain function pointer.
    if (change)
        change(options);
    return options;
}

TEST(RenderCommandLine, ReadsTheViewOptionsWithTheViewersDefaults)
{
    const struct {
        Args more;
        RenderOptions expected;
    } cases[] = {
        { {}, Expect() },
        { { "--model", "solid", "--shading", "flat" }, Expect([](RenderOptions& o) {
             o.frame.Options.Model = kSolidModel;
             o.frame.Options.FlatShading = true;
         }) },
        { { "--model", "wire", "--shading", "smooth" },
            Expect([](RenderOptions& o) { o.frame.Options.Model = kWireModel; }) },
        { { "--vertices", "off", "--polygon", "on" }, Expect([](RenderOptions& o) {
             o.frame.Options.ShowVertices = false;
             o.frame.Options.ShowPolygon = true;
         }) },
        { { "--rotate-x", "-30.5", "--rotate-y=720" }, Expect([](RenderOptions& o) {
             // A value that starts with a dash is read as a value, not as an option, and an angle
             // of two full turns is kept as 720, not reduced to 0.
             o.frame.RotateX = -30.5;
             o.frame.RotateY = 720;
         }) },
        { { "--size", "400x313" }, Expect([](RenderOptions& o) {
             o.frame.Width = 400;
             o.frame.Height = 313;
         }) },
        { { "--size", "1x8192", "--seed", "9", "--density", "200", "--tension", "1" },
            Expect([](RenderOptions& o) {
                // 1 and 8192 are the ends of the accepted range: 0 and 8193 are refused in the
                // next test.
                o.frame.Width = 1;
                o.frame.Height = 8192;
                o.seed = 9u;
                // The 200 given for --density is expected to come out as 18, not to be refused.
                o.density = 18;
                o.tension = 1.0f;
            }) },
    };
    for (const auto& c : cases) {
        const Parsed parsed = Parse(RenderArgs(c.more));
        const auto* options = std::get_if<RenderOptions>(&parsed.request);
        ASSERT_NE(options, nullptr) << testing::PrintToString(c.more) << ": " << parsed.err;
        EXPECT_TRUE(*options == c.expected) << testing::PrintToString(c.more);
    }
    // The defaults are those of a fresh viewer window
    const RenderOptions defaults = Expect();
    // Spelled out because Expect takes its values from RenderOptions itself: the case with no
    // words would still pass if a default changed on both sides.
    EXPECT_EQ(defaults.frame.Options.Model, kDottedModel);
    EXPECT_FALSE(defaults.frame.Options.FlatShading);
    EXPECT_TRUE(defaults.frame.Options.ShowVertices);
    EXPECT_FALSE(defaults.frame.Options.ShowPolygon);
    EXPECT_EQ(defaults.frame.Width, 600);
    EXPECT_EQ(defaults.frame.Height, 470);
}

TEST(RenderCommandLine, RejectsBadWordsWithOneLineNamingOptionAndValue)
{
    const struct {
        Args args;
        std::vector<std::string> named;
    } cases[] = {
        { RenderArgs({ "--model", "cube" }), { "--model", "'cube'" } },
        { RenderArgs({ "--shading", "phong" }), { "--shading", "'phong'" } },
        { RenderArgs({ "--vertices", "yes" }), { "--vertices", "'yes'" } },
        { RenderArgs({ "--polygon", "1" }), { "--polygon", "'1'" } },
        { RenderArgs({ "--rotate-x", "abc" }), { "--rotate-x", "'abc'" } },
        { RenderArgs({ "--rotate-y", "inf" }), { "--rotate-y", "'inf'" } },
        { RenderArgs({ "--size", "0x470" }), { "--size", "'0x470'" } },
        { RenderArgs({ "--size", "600" }), { "--size", "'600'" } },
        { RenderArgs({ "--size", "600x" }), { "--size", "'600x'" } },
        { RenderArgs({ "--size", "8193x10" }), { "--size", "'8193x10'" } },
        { RenderArgs({ "--size", "-600x470" }), { "--size", "'-600x470'" } },
        { RenderArgs({ "--beta1", "nan" }), { "--beta1", "'nan'" } },
        { RenderArgs({ "--format", "obj" }), { "--format" } },
        { { "render", "--surface", "sphere", "--output", "a.png" }, { "--surface", "'sphere'" } },
        { { "render", "--surface", "bezier" }, { "--output", "required" } },
        { { "render", "--surface", "bezier", "--output=" }, { "--output" } },
    };
    for (const auto& c : cases) {
        const Parsed parsed = Parse(c.args);
        const std::string label = testing::PrintToString(c.args);
        const int* status = std::get_if<int>(&parsed.request);
        ASSERT_NE(status, nullptr) << label;
        EXPECT_EQ(*status, 2) << label;
        // Only the first line is searched. The usage text is printed as well and may name the same
        // options, which would hide a message that does not.
        const std::string line = parsed.err.substr(0, parsed.err.find('\n'));
        EXPECT_EQ(line.rfind("surfaces: ", 0), 0u) << label << ": " << line;
        for (const std::string& word : c.named)
            EXPECT_NE(line.find(word), std::string::npos) << label << ": " << line;
        EXPECT_NE(parsed.err.find("Usage: surfaces render"), std::string::npos) << label;
    }
}

// A picture read back from a PNG file.
std::optional<frame_pixels::Picture> ReadPng(const std::string& path)
{
    QImage image;
    if (!image.load(QString::fromStdString(path), "PNG"))
        return std::nullopt;
    // Fixes four bytes a pixel in the order red, green, blue, alpha, however the PNG stored them.
    image = image.convertToFormat(QImage::Format_RGBA8888);
    std::vector<std::uint8_t> bytes;
    // Copied row by row, width * 4 bytes from each, so the result has no gaps whatever the
    // distance between the image's rows.
    for (int y = 0; y < image.height(); ++y)
        bytes.insert(
            bytes.end(), image.constScanLine(y), image.constScanLine(y) + image.width() * 4);
    return frame_pixels::Picture(image.width(), image.height(), std::move(bytes));
}

TEST(RenderCommand, WritesAPngThatShowsTheSurface)
{
    // Given a solid, turned triangular patch rendered by the real program
    TemporaryFolder folder;
    const std::string file = folder / "triangular.png";
    const ProgramRun run = RunProgram(folder,
        "render --surface triangular --seed 11 --model solid --vertices off --rotate-x -35 "
        "--rotate-y 15 --size 320x250 --output '"
            + file + "'");
    // Only this message skips the test; with status 1 for another reason the assertion below
    // fails.
    if (run.status == 1 && run.err.find("no OpenGL") != std::string::npos)
        GTEST_SKIP() << run.err;
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");

    // Then the file is a 320 x 250 PNG, opaque, with lit yellow where the
    // patch's samples project and the background grey in its corners
    const auto picture = ReadPng(file);
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->Width(), 320);
    ASSERT_EQ(picture->Height(), 250);
    EXPECT_EQ(picture->At(0, 0).a, 255);
    // 25.5 is a tenth of 255, and the tolerance of 1 takes both 25 and 26.
    EXPECT_NEAR(picture->At(0, 0).r, 25.5, 1);

    // These options must match the words given to the program above. If one differs, the projected
    // points belong to another picture.
    RenderOptions options = Expect();
    options.kind = kTriangularBezier;
    options.seed = 11u;
    options.frame.Options.Model = kSolidModel;
    options.frame.Options.ShowVertices = false;
    options.frame.RotateX = -35;
    options.frame.RotateY = 15;
    options.frame.Width = 320;
    options.frame.Height = 250;
    SurfaceEngine surface;
    std::ostringstream ignored;
    ASSERT_TRUE(BuildSurface(surface, options, ignored));
    surface.Recalc = true;
    RecordingGl matrices;
    // Has to run before Project, which works from the matrices this call leaves in the recorder.
    DrawFrame(matrices, surface, options.frame);
    const int last = surface.SampRows - 1;
    // The first three samples sit a little inside the corners of the triangle, clear of its edges,
    // where a pixel could go either way; the fourth lies away from them.
    for (auto [i, j] : { std::array { 2, 2 }, { last - 4, 2 }, { 2, last - 4 }, { 10, 10 } }) {
        const auto [x, y] = frame_pixels::Project(matrices, surface.Samp[i][j], 320, 250);
        EXPECT_TRUE(picture->YellowNear(x, y)) << "sample " << i << "," << j;
    }
    // And no sample outside the triangle is drawn: the far corner stays grey
    const auto [x, y] = frame_pixels::Project(matrices, surface.Samp[last][last], 320, 250);
    EXPECT_FALSE(picture->YellowNear(x, y));
}

TEST(RenderCommand, FailuresExitWithOneAndLeaveNoFile)
{
    TemporaryFolder folder;
    // Given no OpenGL driver at all
    const std::string file = folder / "none.png";
    // With a vendor file that does not exist, the EGL loader has no driver to choose, so this
    // failure can be had even on a machine whose OpenGL works.
    const ProgramRun noGl
        = RunProgram(folder, "render --surface bezier --seed 1 --output '" + file + "'", "",
            "__EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent");
    EXPECT_EQ(noGl.status, 1) << noGl.err;
    // The other tests decide to skip by the words "no OpenGL", so a change to this message has to
    // be made there too.
    EXPECT_EQ(noGl.err.rfind("surfaces: no OpenGL for rendering: ", 0), 0u) << noGl.err;
    EXPECT_EQ(std::count(noGl.err.begin(), noGl.err.end(), '\n'), 1) << noGl.err;
    EXPECT_FALSE(std::filesystem::exists(file));

    // Given a folder that does not exist
    const std::string missing = folder / "none/x.png";
    const ProgramRun unwritable
        = RunProgram(folder, "render --surface bezier --seed 1 --output '" + missing + "'");
    // Without OpenGL the program does not get as far as writing the picture. The checks of the
    // first run are already done by now, so a skip here loses only the second.
    if (unwritable.err.find("no OpenGL") != std::string::npos)
        GTEST_SKIP() << unwritable.err;
    EXPECT_EQ(unwritable.status, 1) << unwritable.err;
    EXPECT_EQ(unwritable.err.rfind("surfaces: cannot write " + missing, 0), 0u) << unwritable.err;
    // Both runs shared this folder, and the two names are the captured output of the program:
    // neither run may leave a picture or a temporary file beside them.
    EXPECT_EQ(folder.Names(), (std::vector<std::string> { "stderr", "stdout" }));
}

} // namespace

} // namespace surfaces
