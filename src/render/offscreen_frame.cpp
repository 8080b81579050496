#include "render/offscreen_frame.h"

#include "render/egl_offscreen.h"
#include "render/gl_view.h"
#include "render/screen_rotation.h"
#include "render/system_gl.h"

namespace {

// The offscreen frame has no window: of the view it needs only the state
// set-up and the projection, which make no window-system call.
class NoWindowSystem : public WindowSystem {
public:
    DeviceContext GetDC(NativeWindow) override { return nullptr; }
    int ChoosePixelFormat(DeviceContext, const PixelFormatRequest&) override { return 0; }
    bool SetPixelFormat(DeviceContext, int, const PixelFormatRequest&) override { return false; }
    RenderContext CreateContext(DeviceContext) override { return nullptr; }
    bool MakeCurrent(DeviceContext, RenderContext) override { return false; }
    bool DeleteContext(RenderContext) override { return false; }
    bool ReleaseDC(NativeWindow, DeviceContext) override { return false; }
    bool SwapBuffers(DeviceContext) override { return false; }
};

void LoadMatrix(GlApi& gl, GLenum mode, const std::optional<std::array<GLdouble, 16>>& matrix)
{
    if (!matrix)
        return;
    gl.MatrixMode(mode);
    gl.LoadMatrixd(matrix->data());
}

} // namespace

void SetUpFrameView(GlApi& gl, const FrameRequest& request)
{
    NoWindowSystem windows;
    GlView view(windows, gl);
    view.SetupGLState();
    gl.Enable(GL_LIGHTING);
    gl.Enable(GL_LIGHT1);
    if (request.Options.FlatShading)
        gl.ShadeModel(GL_FLAT);
    view.ResizeView(request.Width, request.Height);
    LoadMatrix(gl, GL_PROJECTION, request.Projection);
    LoadMatrix(gl, GL_MODELVIEW, request.ModelView);
    RotateAboutScreenAxes(gl, request.RotateY, request.RotateX);
}

void DrawFrame(GlApi& gl, SurfaceEngine& surface, const FrameRequest& request)
{
    SetUpFrameView(gl, request);
    Scene scene(surface, gl, [] {});
    scene.Options = request.Options;
    scene.DrawScene();
    scene.DrawScene();
}

std::variant<FramePicture, std::string> RenderOffscreenFrame(
    SurfaceEngine& surface, const FrameRequest& request)
{
    EglOffscreen target;
    if (!target.Create(request.Width, request.Height))
        return "no OpenGL for rendering: " + target.Error();
    SystemGl gl;
    gl.SetContextCurrent(true);
    DrawFrame(gl, surface, request);
    FramePicture picture { target.Width(), target.Height(), target.ReadPixels() };
    gl.SetContextCurrent(false);
    target.ReleaseCurrent();
    return picture;
}
