#pragma once

#include "support/temporary_folder.h"

#include <string>

namespace surfaces {

// One run of the real program, with no display and Qt's platform choice left
// to its default, its output caught in files of the folder.
struct ProgramRun {
    int status;
    std::string out;
    std::string err;
};

// Runs the program with the arguments (shell words). stdoutTarget, when
// given, receives the standard output instead (which is then not read back);
// environment is put between env and the program: settings "NAME=value", then
// possibly a command to run it under, e.g. "DISPLAY=:5 timeout 3".
ProgramRun RunProgram(const TemporaryFolder& folder, const std::string& arguments,
    const std::string& stdoutTarget = "", const std::string& environment = "");

} // namespace surfaces
