/*
 * Provides test doubles for the two ways the viewer reaches the desktop: a window system that logs
 * its calls and fails on request, and a scoped capture of message boxes. A test sets the failure
 * fields, runs the code, then compares the call log and the captured messages.
 */
#pragma once

#include "render/window_system.h"
#include "support/message_box.h"

#include <string>
#include <vector>

namespace surfaces {

// A window system whose steps succeed unless told to fail, and which logs
// every call by name.
class FakeWindowSystem : public WindowSystem {
public:
    enum Step { None, GetDc, ChooseFormat, SetFormat, CreateRc, MakeRcCurrent };

    // Holds one step, so one setup call fails per setting; the teardown failures below are
    // separate flags and can be combined.
    Step failAt = None;
    bool releaseCurrentFails = false;
    bool deleteContextFails = false;
    bool releaseDcFails = false;

    std::vector<std::string> calls;
    PixelFormatRequest lastRequest;

    DeviceContext GetDC(NativeWindow window) override
    {
        calls.push_back("GetDC");
        // The window handle doubles as its device context, so a test can recognise it.
        return failAt == GetDc ? nullptr : window;
    }
    int ChoosePixelFormat(DeviceContext, const PixelFormatRequest& request) override
    {
        calls.push_back("ChoosePixelFormat");
        lastRequest = request;
        return failAt == ChooseFormat ? 0 : 7;
    }
    bool SetPixelFormat(DeviceContext, int, const PixelFormatRequest&) override
    {
        calls.push_back("SetPixelFormat");
        return failAt != SetFormat;
    }
    RenderContext CreateContext(DeviceContext) override
    {
        calls.push_back("CreateContext");
        return failAt == CreateRc ? nullptr : &context_;
    }
    bool MakeCurrent(DeviceContext dc, RenderContext rc) override
    {
        // Only two null handles count as a release, which fails by its own flag and not by failAt.
        const bool release = !dc && !rc;
        calls.push_back(release ? "MakeCurrent(null)" : "MakeCurrent");
        return release ? !releaseCurrentFails : failAt != MakeRcCurrent;
    }
    bool DeleteContext(RenderContext) override
    {
        calls.push_back("DeleteContext");
        return !deleteContextFails;
    }
    bool ReleaseDC(NativeWindow, DeviceContext) override
    {
        calls.push_back("ReleaseDC");
        return !releaseDcFails;
    }
    bool SwapBuffers(DeviceContext) override
    {
        calls.push_back("SwapBuffers");
        return true;
    }

private:
    // Only its address is used, as a non-null render context.
    int context_ = 0;
};

struct ShownMessage {
    std::string text;
    std::string caption;
    MessageIcon icon;

    bool operator==(const ShownMessage&) const = default;
};

// Collects the message boxes shown during its lifetime instead of showing them.
class MessageCapture {
public:
    MessageCapture()
        : previous_(SetMessageBoxHandler(
            [this](const std::string& text, const std::string& caption, MessageIcon icon) {
                // The handler holds this object's address, which is why copying is deleted.
                shown.push_back({ text, caption, icon });
            }))
    {
    }
    // Nested captures must end in reverse order, or an outdated handler is put back.
    ~MessageCapture() { SetMessageBoxHandler(previous_); }
    MessageCapture(const MessageCapture&) = delete;
    MessageCapture& operator=(const MessageCapture&) = delete;

    std::vector<ShownMessage> shown;

private:
    MessageBoxHandler previous_;
};

} // namespace surfaces
