#pragma once

namespace surfaces {

// The window-system side of an OpenGL view, in the shape of the classic
// device-context API, so that each step of context creation can fail on its
// own (and be made to fail in tests). Handles are opaque; null means none.
using NativeWindow = void*;
using DeviceContext = void*;
using RenderContext = void*;

// The pixel format the view asks for.
struct PixelFormatRequest {
    bool drawToWindow = true;
    bool supportOpenGl = true;
    bool doubleBuffer = true;
    bool rgba = true;
    int colorBits = 16;
    int alphaBits = 1;
    int depthBits = 16;
    int stencilBits = 0;
};

class WindowSystem {
public:
    virtual ~WindowSystem() = default;

    // A device context for the window, or null.
    virtual DeviceContext GetDC(NativeWindow window) = 0;
    // The index (> 0) of the closest supported format, or 0.
    virtual int ChoosePixelFormat(DeviceContext dc, const PixelFormatRequest& request) = 0;
    virtual bool SetPixelFormat(DeviceContext dc, int format, const PixelFormatRequest& request)
        = 0;
    // A new rendering context for the device context, or null.
    virtual RenderContext CreateContext(DeviceContext dc) = 0;
    // Makes rc current on dc; with two nulls releases the current context.
    virtual bool MakeCurrent(DeviceContext dc, RenderContext rc) = 0;
    virtual bool DeleteContext(RenderContext rc) = 0;
    virtual bool ReleaseDC(NativeWindow window, DeviceContext dc) = 0;
    // Shows the back buffer.
    virtual bool SwapBuffers(DeviceContext dc) = 0;
};

} // namespace surfaces
