#include "render/offscreen_frame.h"

#include "render/egl_offscreen.h"
#include "render/gl_view.h"
#include "render/probe_drawing.h"
#include "render/screen_rotation.h"
#include "render/system_gl.h"

#include <memory>
#include <new>
#include <sys/mman.h>

namespace surfaces {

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

// None for a size that is not positive, which the GL target then refuses.
std::size_t PictureBytes(const FrameRequest& request)
{
    if (request.Width <= 0 || request.Height <= 0)
        return 0;
    return static_cast<std::size_t>(request.Width) * static_cast<std::size_t>(request.Height) * 4;
}

// Whether the memory for the GL target (RGBA colour and depth, 8 bytes a
// pixel) can be had now: it is mapped and given back at once. A mapping, not
// an allocation, so that the compiler cannot leave it out.
bool RoomForTarget(const FrameRequest& request)
{
    const std::size_t bytes = PictureBytes(request) * 2;
    if (bytes == 0)
        return true;
    void* room = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (room == MAP_FAILED)
        return false;
    munmap(room, bytes);
    return true;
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
    if (surface.SurfKind != kNoSurface)
        scene.PlaceLight();
    std::unique_ptr<SurfaceEngine> other;
    Deviation deviation;
    if (request.Compare != kNoSurface && surface.SurfKind != kNoSurface) {
        other = EvaluatedCopy(surface, request.Compare);
        if (request.Options.Model == kSolidModel)
            deviation = SchemeDeviation(surface, surface.SurfKind, request.Compare);
    }
    if (request.Probe || other) {
        scene.Overlay = [&](GlApi& g) {
            if (other) {
                if (request.Options.Model == kSolidModel)
                    DrawDeviationColours(g, surface, deviation);
                DrawComparedWire(g, *other);
            }
            if (request.Probe)
                DrawProbe(g, surface, (*request.Probe)[0], (*request.Probe)[1]);
        };
    }
    scene.DrawScene();
}

std::variant<FramePicture, std::string> RenderOffscreenFrame(
    SurfaceEngine& surface, const FrameRequest& request)
{
    const std::string noMemory = "not enough memory for a " + std::to_string(request.Width) + "x"
        + std::to_string(request.Height) + " picture";
    try {
        // The picture's memory is had before the GL target's, and the room for
        // the target is checked first: a GL driver that runs out of memory may
        // crash instead of reporting it.
        FramePicture picture { request.Width, request.Height, {} };
        picture.Rgba.resize(PictureBytes(request));
        if (!RoomForTarget(request))
            return noMemory;
        EglOffscreen target;
        if (!target.Create(request.Width, request.Height))
            return (target.OutOfMemory() ? noMemory + ": " : "no OpenGL for rendering: ")
                + target.Error();
        SystemGl gl;
        gl.SetContextCurrent(true);
        DrawFrame(gl, surface, request);
        target.ReadPixels(picture.Rgba);
        const bool outOfMemory = target.GlOutOfMemory();
        gl.SetContextCurrent(false);
        target.ReleaseCurrent();
        if (outOfMemory)
            return noMemory + ": OpenGL ran out of memory while drawing";
        return picture;
    } catch (const std::bad_alloc&) {
        return noMemory;
    }
}

} // namespace surfaces
