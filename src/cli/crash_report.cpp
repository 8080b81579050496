/*
 * Replaces the handling of five crash signals for the lifetime of a CrashReport, then puts the
 * former handlers back. The message and the saved actions are shared by the whole process, so keep
 * only one object alive at a time.
 */
#include "cli/crash_report.h"

#include <array>
#include <csignal>
#include <unistd.h>

namespace surfaces {

namespace {

constexpr std::array<int, 5> kCrashSignals { SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT };

// Written by the handler, which may call only async-signal-safe functions: the
// line is made before any handler is installed.
std::string& ReportLine()
{
    static std::string line;
    return line;
}

std::array<struct sigaction, kCrashSignals.size()>& PreviousActions()
{
    static std::array<struct sigaction, kCrashSignals.size()> actions {};
    return actions;
}

extern "C" void ReportCrash(int)
{
    const std::string& line = ReportLine();
    for (std::size_t written = 0; written < line.size();) {
        // write may take only part of the line, so the loop goes on from where it stopped and
        // gives up on an error.
        const ssize_t count = write(STDERR_FILENO, line.data() + written, line.size() - written);
        if (count <= 0)
            break;
        written += static_cast<std::size_t>(count);
    }
    // Unlike exit, _exit runs no exit handlers and flushes no streams, which would not be
    // async-signal-safe.
    _exit(1);
}

} // namespace

CrashReport::CrashReport(std::string line)
{
    // Stored before the first sigaction call, since a signal may arrive as soon as a handler is in
    // place.
    ReportLine() = std::move(line) + "\n";
    struct sigaction action { };
    action.sa_handler = ReportCrash;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < kCrashSignals.size(); ++i)
        sigaction(kCrashSignals[i], &action, &PreviousActions()[i]);
}

CrashReport::~CrashReport()
{
    for (std::size_t i = 0; i < kCrashSignals.size(); ++i)
        sigaction(kCrashSignals[i], &PreviousActions()[i], nullptr);
}

} // namespace surfaces
