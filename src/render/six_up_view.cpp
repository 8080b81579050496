/*
 * Draws the six-up picture live into one GL drawable, using the layout and titles of the offscreen
 * version. DrawSixUpView clears once, then gives each engine its own viewport, loads the shared
 * projection and model-view matrices, places the light and lets a temporary Scene draw the parts
 * of a frame. The titles come last, as points under a pixel projection over the whole drawable.
 * Swapping the buffers is left to the caller.
 */
#include "render/six_up_view.h"

#include "render/probe_drawing.h"
#include "render/scene.h"
#include "render/six_up.h"
#include "surfaces/surface_kinds.h"

#include <cmath>
#include <numbers>

namespace surfaces {

namespace {

using Matrix4 = std::array<GLdouble, 16>;

// gluPerspective's matrix, as the view loads it, with the eye depth scaled.
Matrix4 TileProjection(double aspect, double depthScale)
{
    const double radians = GlView::kFieldOfView / 2 * std::numbers::pi / 180;
    const double deltaZ = GlView::kFarPlane - GlView::kNearPlane;
    const double cotangent = std::cos(radians) / std::sin(radians);
    Matrix4 m {};
    m[0] = cotangent / aspect;
    m[5] = cotangent;
    m[10] = -(GlView::kFarPlane + GlView::kNearPlane) / deltaZ;
    m[11] = -1;
    m[14] = -2 * GlView::kNearPlane * GlView::kFarPlane / deltaZ;
    // The third column multiplies the eye's z, so scaling it scales depth before the projection:
    // with a depthScale of 2, a point at z = -5 gets w = 10. The near and far term in m[14] stays
    // unscaled.
    for (int i = 8; i < 12; ++i)
        m[i] *= depthScale;
    return m;
}

Matrix4 ModelView(const ViewState& state)
{
    Matrix4 m {};
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            m[column * 4 + row] = state.Rotation[column * 3 + row];
    m[14] = -GlView::kEyeDistance;
    m[15] = 1;
    return m;
}

// Pixels (x right, y down) of a width x height drawable onto GL's square.
Matrix4 PixelProjection(int width, int height)
{
    // For a width of 640, x = 320 maps to 0; y = 0 maps to 1, the top edge.
    Matrix4 m {};
    m[0] = 2.0 / width;
    m[5] = -2.0 / height;
    m[10] = -1;
    m[12] = -1;
    m[13] = 1;
    m[15] = 1;
    return m;
}

} // namespace

// Engines that are null or have no grids leave their tile empty, though the title is still drawn.
// After a full draw the pixel projection and an identity model-view remain loaded, so the caller
// must load its own matrices before drawing anything else.
void DrawSixUpView(GlApi& gl, const std::array<SurfaceEngine*, 6>& engines,
    const DisplayOptions& options, const ViewState& state, double depthScale, int width, int height,
    const std::optional<std::array<double, 2>>& probe)
{
    const SixUpLayout layout = SixUpLayoutFor(width, height);
    gl.Viewport(0, 0, width, height);
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (layout.tileWidth == 0)
        return;
    const Matrix4 projection
        = TileProjection(static_cast<double>(layout.tileWidth) / layout.tileHeight, depthScale);
    const Matrix4 modelView = ModelView(state);
    for (int k = 0; k < static_cast<int>(engines.size()); ++k) {
        SurfaceEngine* engine = engines[k];
        if (!engine || !engine->HasGrids())
            continue;
        // GL measures the viewport from the bottom, the layout from the top. At 640 x 480, tile 0
        // gets y = 480 - 22 - 218 = 240 and tile 3 gets 0.
        gl.Viewport(layout.TileX(k), height - layout.TileY(k) - layout.tileHeight, layout.tileWidth,
            layout.tileHeight);
        gl.MatrixMode(GL_PROJECTION);
        gl.LoadMatrixd(projection.data());
        gl.MatrixMode(GL_MODELVIEW);
        gl.LoadMatrixd(modelView.data());
        // The frame's drawing without its clear and swap: the light first,
        // so that the control points are lit by this view's light.
        Scene tile(*engine, gl, [] {});
        tile.Options = options;
        const GLfloat light[4] = {
            static_cast<GLfloat>(0.9 * (modelView[0] + modelView[1] + modelView[2] + modelView[3])),
            static_cast<GLfloat>(0.8 * (modelView[4] + modelView[5] + modelView[6] + modelView[7])),
            static_cast<GLfloat>(
                0.8 * (modelView[8] + modelView[9] + modelView[10] + modelView[11])),
            1.0f,
        };
        // GL transforms the position by the current model-view matrix, so this must follow the
        // LoadMatrixd above.
        gl.Lightfv(GL_LIGHT1, GL_POSITION, light);
        if (options.ShowPolygon)
            tile.MyPoly();
        if (options.ShowVertices)
            tile.drawVertex();
        gl.Color4f(1.0f, 1.0f, 0.0f, 1.0f);
        tile.Mode(engine->Layout().triangular ? 1 : 0);
        if (probe && !(engine->Layout().triangular && (*probe)[0] + (*probe)[1] > 1))
            DrawProbe(gl, *engine, (*probe)[0], (*probe)[1]);
    }

    // The titles, pixel by pixel, over the whole drawable.
    gl.Viewport(0, 0, width, height);
    const Matrix4 pixels = PixelProjection(width, height);
    const Matrix4 identity = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };
    gl.MatrixMode(GL_PROJECTION);
    gl.LoadMatrixd(pixels.data());
    gl.MatrixMode(GL_MODELVIEW);
    gl.LoadMatrixd(identity.data());
    // Without the depth test the surfaces cannot hide the titles, and without lighting the points
    // keep the plain grey set below.
    gl.Disable(GL_DEPTH_TEST);
    gl.Disable(GL_LIGHTING);
    gl.PointSize(static_cast<GLfloat>(kSixUpTitleScale));
    gl.Color4f(0.86f, 0.86f, 0.86f, 1.0f);
    gl.Begin(GL_POINTS);
    // GL centres a point on its vertex, while TitlePixels gives top left corners: (4, 4) is drawn
    // at (5, 5) and covers pixels 4 and 5 each way.
    const double centre = kSixUpTitleScale / 2.0;
    for (const SurfaceKindTraits& traits : kSurfaceKinds) {
        const int k = traits.kind;
        const int left = layout.TileX(k);
        for (const auto& [x, y] : TitlePixels(SixUpTitle(traits.kind), left + kSixUpTitleMargin,
                 (k / 3) * layout.cellHeight + kSixUpTitleMargin, left + layout.cellWidth))
            gl.Vertex3d(x + centre, y + centre, 0);
    }
    gl.End();
    gl.Enable(GL_LIGHTING);
    gl.Enable(GL_DEPTH_TEST);
}

} // namespace surfaces
