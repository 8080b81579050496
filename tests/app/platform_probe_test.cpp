/*
 * Checks QtPlatformRequest against a table of environments and command lines. For each row a
 * scoped object replaces the process's platform variables, the row's arguments are laid out as
 * argc and argv, and the origin and ordered platform names that come back are compared. The
 * environment belongs to the whole process, so each row's object must be gone before the next row
 * starts.
 */
#include "app/platform_probe.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <optional>

namespace surfaces {

namespace {

// Both loops below walk this list, so a variable that a row names has no effect unless it is
// listed here.
constexpr const char* kPlatformVariables[]
    = { "QT_QPA_PLATFORM", "XDG_SESSION_TYPE", "XDG_CURRENT_DESKTOP", "XDG_SESSION_DESKTOP" };

// Sets the platform variables for one case (unset where not given) and puts
// the test program's own back at the end.
class PlatformVariables {
public:
    explicit PlatformVariables(const std::map<std::string, std::string>& values)
    {
        for (const char* name : kPlatformVariables) {
            // The value is copied before the variable is changed, as the pointer from getenv may
            // not outlive that. A variable that was unset gets no entry, which tells the
            // destructor to unset it again.
            if (const char* value = std::getenv(name))
                saved_[name] = value;
            const auto given = values.find(name);
            if (given == values.end())
                unsetenv(name);
            else
                setenv(name, given->second.c_str(), 1);
        }
    }
    ~PlatformVariables()
    {
        for (const char* name : kPlatformVariables) {
            const auto value = saved_.find(name);
            if (value == saved_.end())
                unsetenv(name);
            else
                setenv(name, value->second.c_str(), 1);
        }
    }

private:
    std::map<std::string, std::string> saved_;
};

TEST(QtPlatformRequest, ReadsThePlatformAsQtDoes)
{
    const struct {
        std::map<std::string, std::string> variables;
        std::vector<std::string> arguments;
        std::string origin;
        std::vector<std::string> names;
    } cases[] = {
        { {}, {}, "Qt's default", { "xcb" } },
        { { { "XDG_SESSION_TYPE", "wayland" } }, {}, "Qt's default", { "wayland", "xcb" } },
        // Qt keeps to xcb in GNOME's Wayland session.
        { { { "XDG_SESSION_TYPE", "wayland" }, { "XDG_CURRENT_DESKTOP", "ubuntu:GNOME" } }, {},
            "Qt's default", { "xcb" } },
        // Names are lower-cased, options and empty entries dropped.
        { { { "QT_QPA_PLATFORM", "NoSuch:opt=1;;XCB" } }, {}, "QT_QPA_PLATFORM",
            { "nosuch", "xcb" } },
        { { { "QT_QPA_PLATFORM", "xcb" } }, { "-platform", "offscreen" }, "-platform",
            { "offscreen" } },
        { {}, { "--platform", "minimal:enable_fonts" }, "-platform", { "minimal" } },
        // A last -platform without a value is not read.
        { { { "QT_QPA_PLATFORM", "vnc" } }, { "-platform" }, "QT_QPA_PLATFORM", { "vnc" } },
    };
    for (const auto& c : cases) {
        // Lives for one pass of the loop, so the variables stay set through the call and the
        // checks.
        const PlatformVariables variables(c.variables);
        // The first word fills the program name's place: the "--platform" row gives argc 3, with
        // the value at index 2.
        std::vector<std::string> words { "surfaces" };
        words.insert(words.end(), c.arguments.begin(), c.arguments.end());
        std::vector<char*> argv;
        // The pointers lead into the strings of words, so words must be complete by now and
        // outlive the call.
        for (std::string& word : words)
            argv.push_back(word.data());

        const PlatformRequest request
            = QtPlatformRequest(static_cast<int>(argv.size()), argv.data());

        const std::string label = request.text;
        EXPECT_EQ(request.origin, c.origin) << label;
        EXPECT_EQ(request.names, c.names) << label;
    }
}

} // namespace

} // namespace surfaces
