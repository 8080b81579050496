#pragma once

#include <string>

namespace surfaces {

// While one lives, a fatal Qt message ends the program with one line on
// standard error naming the platform, and exit status 1, where Qt would abort
// with a core dump. For the viewer's start-up: the platform plugin and the
// first window, where Qt gives up that way on a platform that cannot start
// (the checks of ViewerPlatformProblem come first and catch the usual ones).
// Other messages go on to the handler that was installed before.
class StartFailureGuard {
public:
    explicit StartFailureGuard(std::string platform);
    ~StartFailureGuard();
    StartFailureGuard(const StartFailureGuard&) = delete;
    StartFailureGuard& operator=(const StartFailureGuard&) = delete;
};

} // namespace surfaces
