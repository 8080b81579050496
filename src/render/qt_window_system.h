#pragma once

#include "render/system_gl.h"
#include "render/window_system.h"

class QWindow;

namespace surfaces {

// The window-system side on Qt: a NativeWindow is a QWindow* whose surface
// type is OpenGL (embedded in the widgets with QWidget::createWindowContainer),
// a DeviceContext is that window's surface and a RenderContext a
// QOpenGLContext. Tells gl when a context becomes current or is released.
class QtWindowSystem : public WindowSystem {
public:
    explicit QtWindowSystem(SystemGl& gl);

    DeviceContext GetDC(NativeWindow window) override;
    int ChoosePixelFormat(DeviceContext dc, const PixelFormatRequest& request) override;
    bool SetPixelFormat(DeviceContext dc, int format, const PixelFormatRequest& request) override;
    RenderContext CreateContext(DeviceContext dc) override;
    bool MakeCurrent(DeviceContext dc, RenderContext rc) override;
    bool DeleteContext(RenderContext rc) override;
    bool ReleaseDC(NativeWindow window, DeviceContext dc) override;
    bool SwapBuffers(DeviceContext dc) override;

private:
    SystemGl& gl_;
};

} // namespace surfaces
