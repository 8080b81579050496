#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace surfaces {

// The program is two executables behind one command. "surfaces" itself
// links neither widgets nor OpenGL, so that a command without a window
// starts at once: it runs those commands (export in the text formats,
// compare, analyse, and the help) and hands the window, render and the
// exports through libraries to the viewer program installed beside it,
// kViewerProgramName, which runs every command line.

inline constexpr const char* kViewerProgramName = "surfaces-viewer";

// Whether the arguments after the program name are for the viewer program:
// none (the window), a net file alone (the window with that net), or the
// render command (the first word that is not an
// option is "render"; the words before it can only be the help).
bool NeedsViewerProgram(const std::vector<std::string>& args);

// Runs a command line that NeedsViewerProgram leaves here, exactly as the
// viewer program would (the same parser, the same usage texts and messages);
// returns the exit status, or nullopt, having written nothing, for an export
// in a format that a library writes (a mesh, an exact surface), which is the
// viewer program's to run.
std::optional<int> RunHeadlessCommandLine(
    const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The viewer program beside the running executable (found through
// /proc/self/exe, so not through PATH or the current folder), or empty when
// that cannot be read.
std::string ViewerProgramPath();

// Replaces the process with the viewer program, given argv as it is. Returns
// only on failure, with exit status 1 after a message naming the program.
int ExecViewerProgram(char** argv, std::ostream& err);

} // namespace surfaces
