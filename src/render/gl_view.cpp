#include "render/gl_view.h"

#include "support/message_box.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace surfaces {

// Double-buffered RGBA, 16 colour bits, 1 alpha bit, 16 depth bits, drawing to
// the window: the defaults of PixelFormatRequest.
const PixelFormatRequest GlView::ViewPFD {};
const GLfloat GlView::LightAmbient[4] = { 0.2f, 0.2f, 0.2f, 1.0f };
const GLfloat GlView::LightDiffuse[4] = { 0.6f, 0.6f, 0.6f, 1.0f };

namespace {

const char* const kCreateCaption = "ERROR";
const char* const kReleaseCaption = "SHUTDOWN ERROR";

// The farthest point of the net from the origin, a corner of
// [-1, 1]^2 x [-0.25, 0.25]: turned about the origin, the net stays within
// this distance of it, so its eye depth stays within kEyeDistance -/+ it.
const double kNetRadius = std::sqrt(1.0 * 1.0 + 1.0 * 1.0 + 0.25 * 0.25);
// Room kept at either plane for GL's single-precision matrices and the
// rounding of depth.
constexpr double kPlaneMargin = 1.01;
// Zoom steps are whole multiples of 2^-kZoomQuantumBits octaves.
constexpr int kZoomQuantumBits = 32;

using Matrix4 = std::array<GLdouble, 16>;

// The matrix gluPerspective multiplies by, computed as GLU computes it, so
// that a loaded projection is the one the Perspective call gives.
Matrix4 PerspectiveMatrix(double fovy, double aspect, double zNear, double zFar)
{
    const double radians = fovy / 2 * std::numbers::pi / 180;
    const double deltaZ = zFar - zNear;
    const double cotangent = std::cos(radians) / std::sin(radians);
    Matrix4 m {};
    m[0] = cotangent / aspect;
    m[5] = cotangent;
    m[10] = -(zFar + zNear) / deltaZ;
    m[11] = -1;
    m[14] = -2 * zNear * zFar / deltaZ;
    return m;
}

} // namespace

// Eye depth scaled by s lies within s * (kEyeDistance -/+ kNetRadius).
const double GlView::kMinDepthScale
    = GlView::kNearPlane * kPlaneMargin / (GlView::kEyeDistance - kNetRadius);
const double GlView::kMaxDepthScale
    = GlView::kFarPlane / kPlaneMargin / (GlView::kEyeDistance + kNetRadius);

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
    State = ViewState {};
    aspect_ = static_cast<double>(width) / static_cast<double>(height);
    gl_.Viewport(0, 0, width, height);
    gl_.MatrixMode(GL_PROJECTION);
    gl_.LoadIdentity();
    gl_.Perspective(kFieldOfView, aspect_, kNearPlane, kFarPlane);
    gl_.MatrixMode(GL_MODELVIEW);
    gl_.LoadIdentity();
    gl_.Translatef(0.0f, 0.0f, static_cast<GLfloat>(-kEyeDistance));
}

// A step that is no number (a level move over a view of no height) changes
// nothing. The bounds are whole multiples of the step quantum too, so a
// return from a bound by steps that stay inside is exact.
void GlView::Zoom(double octaves)
{
    if (!std::isfinite(octaves))
        return;
    const auto quantum = [](double log2, double (*round)(double)) {
        return std::ldexp(round(std::ldexp(log2, kZoomQuantumBits)), -kZoomQuantumBits);
    };
    static const double lowest = quantum(std::log2(kMinDepthScale), std::ceil);
    static const double highest = quantum(std::log2(kMaxDepthScale), std::floor);
    State.ZoomLog2 = std::clamp(State.ZoomLog2 + quantum(octaves, std::round), lowest, highest);
    LoadViewMatrices();
}

void GlView::Turn(double aboutVertical, double aboutHorizontal)
{
    RotateAboutScreenAxes(State.Rotation, aboutVertical, aboutHorizontal);
    LoadViewMatrices();
}

double GlView::DepthScale() const
{
    return std::clamp(std::exp2(State.ZoomLog2), kMinDepthScale, kMaxDepthScale);
}

// Right-multiplying by a scaling of (1, 1, s) scales the third column; the
// translation along z leaves the rotation's columns as they are.
void GlView::ViewMatrices(ViewMatrix& projection, ViewMatrix& modelView) const
{
    projection = PerspectiveMatrix(kFieldOfView, aspect_, kNearPlane, kFarPlane);
    const double scale = DepthScale();
    for (int i = 8; i < 12; ++i)
        projection[i] *= scale;

    modelView = {};
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            modelView[column * 4 + row] = State.Rotation[column * 3 + row];
    modelView[14] = -kEyeDistance;
    modelView[15] = 1.0;
}

void GlView::LoadViewMatrices()
{
    Matrix4 projection;
    Matrix4 modelView;
    ViewMatrices(projection, modelView);

    gl_.MatrixMode(GL_PROJECTION);
    gl_.LoadMatrixd(projection.data());
    gl_.MatrixMode(GL_MODELVIEW);
    gl_.LoadMatrixd(modelView.data());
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

} // namespace surfaces
