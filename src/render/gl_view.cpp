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
// Zoom steps are whole multiples of 2^-kZoomQuantumBits octaves, pan steps
// of 2^-kZoomQuantumBits model units.
constexpr int kZoomQuantumBits = 32;

// value rounded by round to a whole multiple of the quantum.
double Quantum(double value, double (*round)(double))
{
    return std::ldexp(round(std::ldexp(value, kZoomQuantumBits)), -kZoomQuantumBits);
}

// The bounds of ViewState::ZoomLog2, whole multiples of the quantum.
double LowestZoom()
{
    static const double lowest = Quantum(std::log2(GlView::kMinDepthScale), std::ceil);
    return lowest;
}

double HighestZoom()
{
    static const double highest = Quantum(std::log2(GlView::kMaxDepthScale), std::floor);
    return highest;
}

double BoundedPan(double pan)
{
    return std::clamp(Quantum(pan, std::round), -GlView::kMaxPan, GlView::kMaxPan);
}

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
    State.ZoomLog2
        = std::clamp(State.ZoomLog2 + Quantum(octaves, std::round), LowestZoom(), HighestZoom());
    LoadViewMatrices();
}

// The point at the origin's depth shown at ndc x has eye x = x * a * d * s,
// with a the half-width of the view over the depth at scale 1; keeping it
// there as s changes moves it by x * a * d * (s' - s). Steps there and back
// give differences of opposite sign and equal size, rounded alike, so they
// cancel exactly.
void GlView::ZoomAbout(double octaves, double ndcX, double ndcY)
{
    if (!std::isfinite(octaves) || !std::isfinite(ndcX) || !std::isfinite(ndcY))
        return;
    const double before = DepthScale();
    State.ZoomLog2
        = std::clamp(State.ZoomLog2 + Quantum(octaves, std::round), LowestZoom(), HighestZoom());
    const double change = DepthScale() - before;
    const double halfHeight = std::tan(kFieldOfView / 2 * std::numbers::pi / 180) * kEyeDistance;
    State.PanX
        = BoundedPan(State.PanX + Quantum(ndcX * (halfHeight * aspect_) * change, std::round));
    State.PanY = BoundedPan(State.PanY + Quantum(ndcY * halfHeight * change, std::round));
    LoadViewMatrices();
}

void GlView::Pan(double right, double up)
{
    if (!std::isfinite(right) || !std::isfinite(up))
        return;
    State.PanX = BoundedPan(State.PanX + Quantum(right, std::round));
    State.PanY = BoundedPan(State.PanY + Quantum(up, std::round));
    LoadViewMatrices();
}

void GlView::SetRotation(const Rotation3& rotation)
{
    State.Rotation = rotation;
    LoadViewMatrices();
}

void GlView::SetState(const ViewState& state)
{
    State.Rotation = state.Rotation;
    State.ZoomLog2 = std::isfinite(state.ZoomLog2)
        ? std::clamp(Quantum(state.ZoomLog2, std::round), LowestZoom(), HighestZoom())
        : 0.0;
    State.PanX = std::isfinite(state.PanX) ? BoundedPan(state.PanX) : 0.0;
    State.PanY = std::isfinite(state.PanY) ? BoundedPan(state.PanY) : 0.0;
    LoadViewMatrices();
}

// The view's height spans 2 tan(fov / 2) d at depth d, the origin's depth
// being kEyeDistance scaled by the depth scale.
double GlView::ModelUnitsPerPixel(int height) const
{
    return 2 * std::tan(kFieldOfView / 2 * std::numbers::pi / 180) * kEyeDistance * DepthScale()
        / std::max(height, 1);
}

void GlView::ResizeViewport(int width, int height)
{
    if (height == 0)
        height = 1;
    aspect_ = static_cast<double>(width) / static_cast<double>(height);
    gl_.Viewport(0, 0, width, height);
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
    modelView[12] = State.PanX;
    modelView[13] = State.PanY;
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
