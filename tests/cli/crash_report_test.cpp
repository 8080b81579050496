/*
 * Death tests that crash a child process on purpose: while a CrashReport lives, a fatal signal
 * must end the process with its line and status 1, and once it is destroyed the signal must kill
 * the process as it would have before.
 */
#include "cli/crash_report.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace surfaces {

namespace {

// The signal's default action would dump core: none is wanted from a test.
void RaiseWithoutCore(int signal)
{
    // Set inside the child process that EXPECT_EXIT starts, so the test runner keeps its own
    // limit.
    const rlimit noCore { 0, 0 };
    setrlimit(RLIMIT_CORE, &noCore);
    std::raise(signal);
}

TEST(CrashReportDeathTest, ACrashEndsWithTheLineAndStatusOne)
{
    for (const int signal : { SIGSEGV, SIGABRT }) {
        EXPECT_EXIT(
            {
                const CrashReport report("surfaces: it crashed");
                RaiseWithoutCore(signal);
            },
            testing::ExitedWithCode(1), "^surfaces: it crashed\n$")
            << signal;
    }
}

TEST(CrashReportDeathTest, TheHandlersBeforeComeBackAtTheEnd)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer's own handler is the one before: it reports the crash itself";
#endif
    EXPECT_EXIT(
        {
            {
                const CrashReport report("surfaces: it crashed");
            }
            RaiseWithoutCore(SIGSEGV);
        },
        testing::KilledBySignal(SIGSEGV), "");
}

} // namespace

} // namespace surfaces
