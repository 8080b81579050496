#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace surfaces {

// An Xvfb of the test's own on a free display, with the extra arguments given
// (e.g. "-extension", "GLX" to start it without GLX); stopped with the object.
class XvfbServer {
public:
    explicit XvfbServer(const std::vector<std::string>& arguments = {});
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // ":N", or empty when the server did not start.
    const std::string& Display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

} // namespace surfaces
