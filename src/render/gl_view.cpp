#include "render/gl_view.h"

#include "support/message_box.h"

// Double-buffered RGBA, 16 colour bits, 1 alpha bit, 16 depth bits, drawing to
// the window: the defaults of PixelFormatRequest.
const PixelFormatRequest GlView::ViewPFD {};
const GLfloat GlView::LightAmbient[4] = { 0.2f, 0.2f, 0.2f, 1.0f };
const GLfloat GlView::LightDiffuse[4] = { 0.6f, 0.6f, 0.6f, 1.0f };

namespace {

const char* const kCreateCaption = "ERROR";
const char* const kReleaseCaption = "SHUTDOWN ERROR";

} // namespace

GlView::GlView(WindowSystem& windowSystem, GlApi& gl)
    : windowSystem_(windowSystem)
    , gl_(gl)
{
}

GlView::~GlView()
{
    ReleaseGLContext();
}

// Each step that fails gives back what was acquired so far, then names the
// step in an "ERROR" box.
bool GlView::CreateGLContext(NativeWindow panel)
{
    const auto fail = [this](const char* text) {
        ReleaseGLContext();
        ShowMessageBox(text, kCreateCaption, MessageIcon::Exclamation);
        return false;
    };

    ViewWnd = panel;
    ViewDC = windowSystem_.GetDC(panel);
    if (!ViewDC)
        return fail("Can't Create A GL Device Context.");
    const int format = windowSystem_.ChoosePixelFormat(ViewDC, ViewPFD);
    if (format == 0)
        return fail("Can't Find A Suitable PixelFormat.");
    if (!windowSystem_.SetPixelFormat(ViewDC, format, ViewPFD))
        return fail("Can't Set The PixelFormat.");
    ViewRC = windowSystem_.CreateContext(ViewDC);
    if (!ViewRC)
        return fail("Can't Create A GL Rendering Context.");
    if (!windowSystem_.MakeCurrent(ViewDC, ViewRC))
        return fail("Can't Activate The GL Rendering Context.");
    SetupGLState();
    return true;
}

// The fixed state every frame relies on. Blending is never enabled; the blend
// function is set all the same. The stipple serves the control polygon.
void GlView::SetupGLState()
{
    gl_.ShadeModel(GL_SMOOTH);
    gl_.ClearColor(0.1f, 0.1f, 0.1f, 0.0f);
    gl_.ClearDepth(1.0);
    gl_.Enable(GL_DEPTH_TEST);
    gl_.BlendFunc(GL_SRC_ALPHA, GL_DST_ALPHA);
    gl_.Disable(GL_ALPHA_TEST);
    gl_.Enable(GL_COLOR_MATERIAL);
    gl_.LightModelf(GL_LIGHT_MODEL_TWO_SIDE, 1.0f);
    gl_.Lightfv(GL_LIGHT1, GL_AMBIENT, LightAmbient);
    gl_.Lightfv(GL_LIGHT1, GL_DIFFUSE, LightDiffuse);
    gl_.Lightfv(GL_LIGHT1, GL_SPECULAR, LightAmbient);
    gl_.Enable(GL_LINE_SMOOTH);
    gl_.LineStipple(4, 0xAAAA);
    gl_.Enable(GL_NORMALIZE);
    gl_.PolygonMode(GL_FRONT_AND_BACK, GL_POINT);
    gl_.DepthFunc(GL_LEQUAL);
    gl_.Hint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
}

// The near plane is the single-precision 0.1 widened to double.
void GlView::ResizeView(int width, int height)
{
    if (height == 0)
        height = 1;
    gl_.Viewport(0, 0, width, height);
    gl_.MatrixMode(GL_PROJECTION);
    gl_.LoadIdentity();
    gl_.Perspective(45.0, static_cast<double>(width) / static_cast<double>(height),
        static_cast<GLdouble>(0.1f), 200.0);
    gl_.MatrixMode(GL_MODELVIEW);
    gl_.LoadIdentity();
    gl_.Translatef(0.0f, 0.0f, -4.0f);
}

// A failed step is reported and the release goes on. ViewWnd is kept.
void GlView::ReleaseGLContext()
{
    if (ViewRC) {
        if (!windowSystem_.MakeCurrent(nullptr, nullptr))
            ShowMessageBox(
                "Release Of DC And RC Failed.", kReleaseCaption, MessageIcon::Information);
        if (!windowSystem_.DeleteContext(ViewRC))
            ShowMessageBox(
                "Release Rendering Context Failed.", kReleaseCaption, MessageIcon::Information);
        ViewRC = nullptr;
    }
    if (ViewDC) {
        if (!windowSystem_.ReleaseDC(ViewWnd, ViewDC))
            ShowMessageBox(
                "Release Device Context Failed.", kReleaseCaption, MessageIcon::Information);
        ViewDC = nullptr;
    }
}

// Without a working context the swap fails silently.
void GlView::SwapBuffers()
{
    if (ViewDC)
        windowSystem_.SwapBuffers(ViewDC);
}
