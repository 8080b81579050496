#include "cli/command_line.h"
#include "cli/headless_command_line.h"
#include "support/program_run.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/wait.h>

namespace surfaces {

namespace {

struct WhichProgram {
    std::vector<std::string> args;
    bool viewer;
};

TEST(NeedsViewerProgram, TheWindowAndRenderOnly)
{
    const WhichProgram cases[] = {
        { {}, true },
        { { "render" }, true },
        { { "render", "--help" }, true },
        { { "--help", "render" }, true },
        { { "export" }, false },
        { { "export", "--output", "render" }, false },
        { { "--help" }, false },
        { { "-h" }, false },
        // One word that is no command: a net file for the window
        { { "rendering" }, true },
        { { "net.json" }, true },
        { { "net.json", "extra" }, false },
        // Net files are read by the viewer program
        { { "net", "--seed", "1", "--output", "n.json" }, true },
        { { "export", "--net", "n.json" }, true },
        { { "export", "--net=n.json" }, true },
        { { "export", "--output", "net" }, false },
        { { "" }, false },
    };
    for (const WhichProgram& c : cases) {
        std::string words;
        for (const std::string& word : c.args)
            words += "'" + word + "' ";
        EXPECT_EQ(NeedsViewerProgram(c.args), c.viewer) << words;
    }
}

struct Outcome {
    int status;
    std::string out;
    std::string err;

    bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& stream, const Outcome& o)
{
    return stream << "status " << o.status << "\nout:\n" << o.out << "\nerr:\n" << o.err;
}

TEST(HeadlessCommandLine, ReadsAndAnswersAsTheViewerProgram)
{
    const std::vector<std::string> cases[] = {
        { "--help" },
        { "-h" },
        { "export", "--help" },
        { "export", "--surface", "coons", "--seed", "7", "--density", "9" },
        { "export", "--surface", "bezier", "--seed", "3", "--format", "obj" },
        { "export", "--density", "abc" },
        { "export", "--surface" },
        { "export", "--output", "" },
        { "export", "--seed", "1", "extra" },
        { "bogus", "words" },
        { "--nope" },
    };
    for (const std::vector<std::string>& args : cases) {
        // Given a command line the headless program runs itself
        ASSERT_FALSE(NeedsViewerProgram(args));

        // When it and the viewer program's command line run it
        std::ostringstream headlessOut, headlessErr, fullOut, fullErr;
        const std::optional<int> headless = RunHeadlessCommandLine(args, headlessOut, headlessErr);
        ASSERT_TRUE(headless.has_value());
        const int full = RunCommandLine(args, fullOut, fullErr);

        // Then both give the same status and print the same
        EXPECT_EQ((Outcome { *headless, headlessOut.str(), headlessErr.str() }),
            (Outcome { full, fullOut.str(), fullErr.str() }))
            << args.front();
    }
}

// The shared libraries the dynamic loader maps to start the program, one per
// line, as ldd lists them.
std::string LoadedLibraries(const std::string& program)
{
    TemporaryFolder folder;
    const std::string command
        = "env LD_TRACE_LOADED_OBJECTS=1 '" + program + "' >'" + (folder / "libraries") + "'";
    const int raw = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << command;
    return ReadFile(folder / "libraries");
}

TEST(SurfacesCommand, LoadsNoWidgetGlOrAccessibilityLibrary)
{
    const std::string libraries = LoadedLibraries(SURFACES_EXECUTABLE);
    ASSERT_NE(libraries.find("libc.so"), std::string::npos) << libraries;
    for (const char* name : { "Qt6", "libicu", "libGL", "libEGL", "libGLU", "libOpenGL", "libGLX",
             "atspi", "libX11", "libxcb", "libdbus", "assimp", "TKernel" })
        EXPECT_EQ(libraries.find(name), std::string::npos) << name << " in\n" << libraries;

    // While the viewer program beside it does load them
    const std::string viewer
        = (std::filesystem::path(SURFACES_EXECUTABLE).parent_path() / kViewerProgramName).string();
    EXPECT_NE(LoadedLibraries(viewer).find("Qt6Widgets"), std::string::npos);
}

TEST(SurfacesCommand, WithoutTheViewerProgramBesideItExportsAndSaysWhatIsMissing)
{
    // Given the command copied alone into a folder
    TemporaryFolder folder;
    const std::string alone = folder / "surfaces";
    std::filesystem::copy_file(SURFACES_EXECUTABLE, alone);
    const auto run = [&](const std::string& arguments) {
        const std::string command = "env -u DISPLAY '" + alone + "' " + arguments + " >'"
            + (folder / "out") + "' 2>'" + (folder / "err") + "'";
        const int raw = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(raw)) << command;
        return Outcome { WEXITSTATUS(raw), ReadFile(folder / "out"), ReadFile(folder / "err") };
    };

    // When it exports, and when it is asked to render
    const Outcome exported = run("export --surface cardinal --seed 4 --density 6");
    const Outcome rendered = run("render --surface cardinal --output '" + (folder / "p.png") + "'");

    // Then the export is written as ever, and render ends with status 1 and
    // a line naming the program it could not start
    EXPECT_EQ(exported.status, 0) << exported.err;
    EXPECT_NE(exported.out.find("net"), std::string::npos) << exported.out.substr(0, 200);
    EXPECT_EQ(rendered.status, 1);
    EXPECT_EQ(rendered.err,
        "surfaces: cannot start " + (folder / kViewerProgramName)
            + ": No such file or directory\n");
    EXPECT_FALSE(std::filesystem::exists(folder / "p.png"));
}

} // namespace

} // namespace surfaces
