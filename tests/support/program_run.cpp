/*
 * Runs the built executable through the shell, waits for it to end and reads its redirected output
 * back into the result.
 */
#include "support/program_run.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/wait.h>

namespace surfaces {

ProgramRun RunProgram(const TemporaryFolder& folder, const std::string& arguments,
    const std::string& stdoutTarget, const std::string& environment)
{
    const std::string out = stdoutTarget.empty() ? folder / "stdout" : stdoutTarget;
    // Paths are quoted, while arguments and environment stay bare for the shell to split.
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "
                                "-u QT_QPA_OFFSCREEN_NO_GLX -u XDG_SESSION_TYPE "
        + environment + " '" SURFACES_EXECUTABLE "' " + arguments + " >'" + out + "' 2>'"
        + (folder / "stderr") + "'";
    const int raw = std::system(command.c_str());
    // A failed check is recorded but does not stop the function.
    EXPECT_TRUE(WIFEXITED(raw)) << command;
    return { WEXITSTATUS(raw), stdoutTarget.empty() ? ReadFile(out) : "",
        ReadFile(folder / "stderr") };
}

} // namespace surfaces
