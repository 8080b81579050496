#pragma once

#include <string>

namespace surfaces {

// While one lives, a crash or an abort (SIGSEGV, SIGBUS, SIGFPE, SIGILL,
// SIGABRT) ends the program with the line on standard error and exit status
// 1, instead of a core dump. For the stretch of a command that runs code which
// may crash rather than fail, such as a GL driver out of memory; the handlers
// that were installed before come back when it ends.
class CrashReport {
public:
    explicit CrashReport(std::string line);
    ~CrashReport();
    CrashReport(const CrashReport&) = delete;
    CrashReport& operator=(const CrashReport&) = delete;
};

} // namespace surfaces
