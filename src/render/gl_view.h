#pragma once

#include "render/gl_api.h"
#include "render/window_system.h"

// The one OpenGL view of the program: binds a rendering context to the view
// panel's window, puts GL into the fixed state all drawing relies on, keeps
// viewport and projection in step with the panel and releases the context.
//
// Invariant: ViewRC is non-null only while ViewDC is non-null.
class GlView {
public:
    GlView(WindowSystem& windowSystem, GlApi& gl);
    ~GlView();
    GlView(const GlView&) = delete;
    GlView& operator=(const GlView&) = delete;

    static const PixelFormatRequest ViewPFD;
    static const GLfloat LightAmbient[4];  // 0.2 grey
    static const GLfloat LightDiffuse[4];  // 0.6 grey

    NativeWindow ViewWnd = nullptr;
    DeviceContext ViewDC = nullptr;
    RenderContext ViewRC = nullptr;

    // Creates the context on panel, makes it current and sets the initial
    // state. On failure releases what it had, shows an "ERROR" box naming the
    // failed step and returns false.
    bool CreateGLContext(NativeWindow panel);
    void SetupGLState();
    // Viewport, a 45-degree perspective and the model-view translation by -4
    // along z; discards any rotation and zoom.
    void ResizeView(int width, int height);
    // Releases the context and the device context; "SHUTDOWN ERROR" boxes for
    // failed steps. Safe to call more than once.
    void ReleaseGLContext();
    // Shows the frame; does nothing without a device context.
    void SwapBuffers();

    GlApi& Gl() { return gl_; }

private:
    WindowSystem& windowSystem_;
    GlApi& gl_;
};
