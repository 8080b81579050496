#include "support/program_run.h"
#include "xvfb_server.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace surfaces {

// The real program where Qt or the GL driver would abort it: it must end with
// status 1 and say why, not dump core.

namespace {

// A display number no server listens on.
constexpr const char* kUnreachableDisplay = ":32000";

std::string LastLine(const std::string& text)
{
    const std::string trimmed = text.substr(0, text.find_last_not_of('\n') + 1);
    return trimmed.substr(trimmed.rfind('\n') + 1);
}

TEST(FailureExit, OneLineNamingTheCauseAndStatusOne)
{
    // Given an X server without GLX, and the start-ups that cannot succeed
    XvfbServer noGlx({ "-extension", "GLX" });
    ASSERT_FALSE(noGlx.Display().empty()) << "Xvfb did not start";
    TemporaryFolder folder;
    const std::string unreachable = std::string("DISPLAY=") + kUnreachableDisplay;
    const struct {
        std::string environment;
        std::string arguments;
        std::vector<std::string> words;
        // Qt prints its own warnings before its fatal message: then only the
        // last line is the program's.
        bool qtWarnsFirst = false;
    } cases[] = {
        { "", "", { "DISPLAY is not set", "needs a display" } },
        { unreachable, "",
            { "cannot open the X display", std::string("'") + kUnreachableDisplay } },
        { "QT_QPA_PLATFORM=nosuch", "", { "'nosuch' is not a Qt platform", "available: " } },
        // Qt lower-cases the name, drops options and tries each entry in turn.
        { "QT_QPA_PLATFORM='NoSuch:opt=1;xcb' " + unreachable, "",
            { "QT_QPA_PLATFORM=NoSuch:opt=1;xcb", "'nosuch' is not",
                std::string("X display '") + kUnreachableDisplay } },
        { "QT_QPA_PLATFORM=offscreen DISPLAY=" + noGlx.Display(), "",
            { "'" + noGlx.Display() + "'", "no GLX", "offscreen" } },
        // A platform that fails inside Qt: no screen on /dev/null.
        { "QT_QPA_PLATFORM=linuxfb:fb=/dev/null", "", { "linuxfb" }, true },
        // Room for the picture and its GL target is checked before drawing.
        { "prlimit --as=700000000",
            "render --surface bezier --seed 1 --size 8192x8192 --output '" + (folder / "big.png")
                + "'",
            { "not enough memory", "8192x8192" } },
    };
    for (const auto& c : cases) {
#if defined(__SANITIZE_ADDRESS__)
        // AddressSanitizer reserves more address space than any such limit.
        if (c.environment.rfind("prlimit", 0) == 0)
            continue;
#endif
        // When the program is run
        const ProgramRun run = RunProgram(folder, c.arguments, "", c.environment);

        // Then it ends with status 1 and one line naming the cause, and
        // writes nothing
        const std::string label = c.environment + " surfaces " + c.arguments;
        EXPECT_EQ(run.status, 1) << label << "\n" << run.err;
        if (!c.qtWarnsFirst) {
            EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << label << run.err;
        }
        const std::string line = LastLine(run.err);
        EXPECT_EQ(line.rfind("surfaces: ", 0), 0u) << label << "\n" << run.err;
        for (const std::string& word : c.words)
            EXPECT_NE(line.find(word), std::string::npos) << label << "\n" << word << "\n" << line;
        EXPECT_EQ(folder.Names(), (std::vector<std::string> { "stderr", "stdout" })) << label;
    }
}

TEST(FailureExit, NothingStopsWhatCanRun)
{
    TemporaryFolder folder;
    // Given a display and a platform the viewer could not start on, the
    // commands need neither
    const std::string noViewer
        = std::string("DISPLAY=") + kUnreachableDisplay + " QT_QPA_PLATFORM=nosuch";
    const std::string picture = folder / "small.png";
    const ProgramRun exported = RunProgram(folder, "export --surface coons --seed 3", "", noViewer);
    EXPECT_EQ(exported.status, 0) << exported.err;
    EXPECT_EQ(exported.err, "");
    const ProgramRun rendered = RunProgram(folder,
        "render --surface coons --seed 3 --size 64x48 --output '" + picture + "'", "", noViewer);
    if (rendered.err.find("no OpenGL") == std::string::npos) {
        EXPECT_EQ(rendered.status, 0) << rendered.err;
        EXPECT_TRUE(std::filesystem::exists(picture));
    }

    // And the viewer starts where Qt can: xcb falls back to EGL without GLX,
    // and the offscreen platform can be told to leave GLX alone; still running
    // when the time is up, it is ended by timeout (status 124)
    XvfbServer noGlx({ "-extension", "GLX" });
    ASSERT_FALSE(noGlx.Display().empty()) << "Xvfb did not start";
    // (its kept settings in the test's folder, not the user's)
    const std::string settings = "XDG_CONFIG_HOME='" + (folder / "config") + "' ";
    for (const std::string& environment : {
             settings + "DISPLAY=" + noGlx.Display() + " timeout 3",
             settings + "DISPLAY=" + noGlx.Display()
                 + " QT_QPA_PLATFORM=offscreen QT_QPA_OFFSCREEN_NO_GLX=1 timeout 3",
         }) {
        const ProgramRun viewer = RunProgram(folder, "", "", environment);
        EXPECT_EQ(viewer.status, 124) << environment << "\n" << viewer.err;
    }
}

} // namespace

} // namespace surfaces
