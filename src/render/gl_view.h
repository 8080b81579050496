#pragma once

#include "render/gl_api.h"
#include "render/screen_rotation.h"
#include "render/window_system.h"

#include <array>

namespace surfaces {

// How the view is looked at, kept exactly in double. The GL matrices are
// loaded from it after every change and never built up in GL, so steps that
// cancel each other, and a reset, give back the same matrices bit for bit.
struct ViewState {
    // The mouse zoom as a power of two: eye depth is scaled by 2^ZoomLog2
    // (above 1 the surface looks farther and smaller). Every step is a whole
    // multiple of 2^-32, so sums of steps are exact and steps that cancel
    // leave exactly 0. Kept within the bounds of GlView::DepthScale, so that
    // a zoom back from a bound responds at once.
    double ZoomLog2 = 0.0;
    Rotation3 Rotation = kNoRotation;
    // The pan: how far the model's origin is moved along the eye's x (to the
    // right) and y (up), in model units. Whole multiples of 2^-32 within
    // GlView::kMaxPan, so that pans there and back cancel exactly.
    double PanX = 0.0;
    double PanY = 0.0;

    bool operator==(const ViewState&) const = default;
};

// The one OpenGL view of the program: binds a rendering context to the view
// panel's window, puts GL into the fixed state all drawing relies on, keeps
// viewport and projection in step with the panel, loads the matrices of
// mouse navigation from its exact state and releases the context.
//
// Invariant: ViewRC is non-null only while ViewDC is non-null.
class GlView {
public:
    GlView(WindowSystem& windowSystem, GlApi& gl);
    ~GlView();
    GlView(const GlView&) = delete;
    GlView& operator=(const GlView&) = delete;

    static const PixelFormatRequest ViewPFD;
    static const GLfloat LightAmbient[4]; // 0.2 grey
    static const GLfloat LightDiffuse[4]; // 0.6 grey

    // The perspective of ResizeView and the distance of the model's origin
    // from the eye.
    static constexpr double kFieldOfView = 45.0; // degrees, vertical
    static constexpr double kNearPlane = static_cast<double>(0.1f);
    static constexpr double kFarPlane = 200.0;
    static constexpr double kEyeDistance = 4.0;
    // The bounds of the depth scale the view shows: the net, within
    // [-1, 1]^2 x [-0.25, 0.25] and so within its bounding ball about the
    // origin in any orientation, stays between the near and the far plane.
    static const double kMinDepthScale;
    static const double kMaxDepthScale;
    // The pan goes at most this far either way: far enough to bring any
    // point of the net to any place of the view at every zoom, and never so
    // far that a pan step loses exactness.
    static constexpr double kMaxPan = 64.0;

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
    // Viewport and aspect for a new size of the view; keeps the rotation,
    // the zoom and the pan and loads the matrices from them.
    void ResizeViewport(int width, int height);

    // The zoom and orientation the matrices are loaded from; set to the
    // start state by ResizeView.
    ViewState State;
    // Scales the eye depth by 2^octaves, rounded to a multiple of 2^-32
    // (positive: farther), and loads the matrices.
    void Zoom(double octaves);
    // Turns the model about the eye's vertical and horizontal axes, in
    // degrees, as RotateAboutScreenAxes does, and loads the matrices.
    void Turn(double aboutVertical, double aboutHorizontal);
    // Moves the model along the eye's x and y by right and up model units,
    // rounded to multiples of 2^-32 and kept within kMaxPan, and loads the
    // matrices.
    void Pan(double right, double up);
    // Zooms as Zoom does, and pans so that the point at the depth of the
    // model's origin shown at (ndcX, ndcY) (normalised device coordinates,
    // -1 to 1, y up) stays where it is. About (0, 0) it is Zoom exactly.
    void ZoomAbout(double octaves, double ndcX, double ndcY);
    // Sets the orientation; zoom and pan stay. Loads the matrices.
    void SetRotation(const Rotation3& rotation);
    // Sets the whole state, its zoom and pan rounded and bounded as the
    // steps round and bound them, and loads the matrices.
    void SetState(const ViewState& state);
    // Model units per pixel at the depth of the model's origin for a view
    // height pixels high: how far a pan must go to follow the mouse.
    double ModelUnitsPerPixel(int height) const;
    // The aspect ratio (width / height) of the last resize.
    double Aspect() const { return aspect_; }
    // The depth scale shown: 2^State.ZoomLog2 within the bounds above.
    double DepthScale() const;
    // Loads the projection (ResizeView's perspective for the last size,
    // times a scaling of depth by DepthScale) and the model-view (the
    // translation by (PanX, PanY, -4) times State.Rotation) from State. For the
    // start state these are ResizeView's matrices bit for bit. Leaves the
    // model-view selected.
    void LoadViewMatrices();
    // The two matrices LoadViewMatrices loads, column-major as GL keeps them.
    using ViewMatrix = std::array<double, 16>;
    void ViewMatrices(ViewMatrix& projection, ViewMatrix& modelView) const;
    // Releases the context and the device context; "SHUTDOWN ERROR" boxes for
    // failed steps. Safe to call more than once.
    void ReleaseGLContext();
    // Shows the frame; does nothing without a device context.
    void SwapBuffers();

    GlApi& Gl() { return gl_; }

private:
    WindowSystem& windowSystem_;
    GlApi& gl_;
    double aspect_ = 1.0; // of the last ResizeView
};

} // namespace surfaces
