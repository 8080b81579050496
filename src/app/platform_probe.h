#pragma once

#include <optional>
#include <string>
#include <vector>

namespace surfaces {

// The Qt platform plugins the application object will try, as Qt picks them:
// -platform among the arguments, else QT_QPA_PLATFORM, else Qt's default (xcb,
// after wayland in a Wayland session). The text is a ';'-separated list of
// entries "name:option:...", tried in order until one starts.
struct PlatformRequest {
    std::string text; // e.g. "nosuch:opt;xcb"
    std::string origin; // "QT_QPA_PLATFORM", "-platform" or "Qt's default"
    std::vector<std::string> names; // the lower-case plugin names of the entries, in order
};

PlatformRequest QtPlatformRequest(int argc, char** argv);

// Why Qt would abort starting the viewer's window on the platform it picks,
// or nullopt when it can start. Checks, before any platform plugin is loaded,
// what Qt would otherwise end in qFatal for: a platform name no plugin has, an
// X display that cannot be opened (xcb), and the offscreen platform beside an
// X server without GLX (it borrows GLX for OpenGL there). The reason is one
// line naming the platform or the display.
std::optional<std::string> ViewerPlatformProblem(int argc, char** argv);

} // namespace surfaces
