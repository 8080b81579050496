#include "render/scene.h"

#include "render/drawing_models.h"
#include "render/grid_drawing.h"
#include "surfaces/joint_lines.h"
#include "surfaces/surface_kinds.h"

#include <utility>

namespace surfaces {

Scene::Scene(SurfaceEngine& surface, GlApi& gl, std::function<void()> swapBuffers)
    : surface_(surface)
    , gl_(gl)
    , swapBuffers_(std::move(swapBuffers))
{
}

// Draws in the caller's colour. A missing grid draws nothing.
void Scene::Mode(int tri)
{
    Point3* const* samp = surface_.Samp;
    if (!samp)
        return;
    const SampleLayout layout { surface_.SampRows, surface_.SampCols, tri == 1 };
    gl_.PointSize(2.0f);
    gl_.Disable(GL_LINE_STIPPLE);
    const DrawingModelTraits& model = ModelTraits(Options.Model);
    const bool unsmoothFaces = model.filled && smoothLinesInGl_;
    if (unsmoothFaces)
        gl_.Disable(GL_LINE_SMOOTH);
    if (model.drawAnalysed && !Analysis().samples.empty())
        model.drawAnalysed(gl_, samp, layout, Options, Analysis());
    else
        model.draw(gl_, samp, layout, Options, surface_.Meshes);
    if (unsmoothFaces)
        gl_.Enable(GL_LINE_SMOOTH);
}

namespace {

// Whether the scheme of kind reads net point (i, j) of a rows x cols net: the
// triangular patch only its triangle i + j <= rows - 1, the Coons patch only
// the border; every other scheme all of them.
bool ControlPointUsed(SurfaceKind kind, int i, int j, int rows, int cols)
{
    if (kind == kTriangularBezier)
        return i + j <= rows - 1;
    if (kind == kCoons)
        return i == 0 || j == 0 || i == rows - 1 || j == cols - 1;
    return true;
}

} // namespace

// The points the scheme uses first, then those it does not, dimmer (the 15
// outside the triangle of the triangular patch, the 16 inside the Coons
// border).
void Scene::drawVertex()
{
    Point3* const* net = surface_.Net;
    if (!net)
        return;
    const SurfaceKindTraits* kind = KindTraits(surface_.SurfKind);
    const SampleLayout layout { surface_.NetRows, surface_.NetCols, kind && kind->triangular };
    const int rows = surface_.NetRows;
    const int cols = surface_.NetCols;
    gl_.PointSize(4.0f);
    gl_.Begin(GL_POINTS);
    gl_.Color4f(0.8f, 0.5f, 0.5f, 0.9f);
    if (surface_.SurfKind != kCoons) {
        GridPoints(gl_, net, layout);
    } else {
        for (int i = 0; i < rows; ++i)
            for (int j = 0; j < cols; ++j)
                if (ControlPointUsed(surface_.SurfKind, i, j, rows, cols))
                    gl_.Vertex3d(net[i][j].x, net[i][j].y, net[i][j].z);
    }
    if (surface_.SurfKind == kCoons || surface_.SurfKind == kTriangularBezier) {
        gl_.Color4f(0.45f, 0.3f, 0.3f, 0.5f);
        for (int i = 0; i < rows; ++i)
            for (int j = 0; j < cols; ++j)
                if (!ControlPointUsed(surface_.SurfKind, i, j, rows, cols))
                    gl_.Vertex3d(net[i][j].x, net[i][j].y, net[i][j].z);
    }
    gl_.End();
    const int row = Options.PickedRow;
    const int column = Options.PickedColumn;
    if (row >= 0 && row < surface_.NetRows && column >= 0 && column < surface_.NetCols) {
        // The picked point: larger, in white, over the others.
        gl_.PointSize(9.0f);
        gl_.Begin(GL_POINTS);
        gl_.Color4f(1.0f, 1.0f, 1.0f, 1.0f);
        const Point3& p = net[row][column];
        gl_.Vertex3d(p.x, p.y, p.z);
        gl_.End();
    }
}

// Always the whole rectangular polygon; the stipple stays enabled until the
// next Mode.
void Scene::MyPoly()
{
    Point3* const* net = surface_.Net;
    if (!net)
        return;
    gl_.Enable(GL_LINE_STIPPLE);
    gl_.Begin(GL_LINES);
    gl_.Color4f(0.8f, 0.8f, 0.8f, 0.8f);
    GridLines(gl_, net, { surface_.NetRows, surface_.NetCols, false });
    gl_.End();
}

// The polygon and the control points are drawn before this frame's light is
// placed, so they are lit by the previous frame's light.
void Scene::DrawScene()
{
    if (surface_.SurfKind == kNoSurface)
        return;
    if (Options.SmoothLines != smoothLinesInGl_) {
        if (Options.SmoothLines)
            gl_.Enable(GL_LINE_SMOOTH);
        else
            gl_.Disable(GL_LINE_SMOOTH);
        smoothLinesInGl_ = Options.SmoothLines;
    }
    gl_.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (Options.ShowPolygon)
        MyPoly();
    if (Options.ShowVertices)
        drawVertex();
    if (Options.Headlight)
        PlaceHeadlight();
    else
        PlaceLight();
    // Evaluate when due, else redraw the stored grid; never from missing grids.
    if (surface_.Recalc)
        AnalysisStale();
    const bool gridReady = surface_.Recalc ? surface_.EvaluateSurface() : surface_.HasGrids();
    if (gridReady) {
        gl_.Color4f(1.0f, 1.0f, 0.0f, 1.0f);
        Mode(surface_.Layout().triangular ? 1 : 0);
        surface_.Recalc = false;
        DrawOverlays();
        if (Overlay)
            Overlay(gl_);
    }
    swapBuffers_();
}

// The light stands at 0.9, 0.8, 0.8 times the column sums of the model-view
// matrix's upper three rows, that is of its rotation. The matrix is only
// read: the view loads it from its exact state, so every frame of one view
// places the light alike and no frame changes either matrix.
void Scene::PlaceLight()
{
    GLdouble M[16] = {};
    gl_.GetDoublev(GL_MODELVIEW_MATRIX, M);
    LightPos[0] = static_cast<GLfloat>(0.9 * M[0] + 0.9 * M[1] + 0.9 * M[2] + 0.9 * M[3]);
    LightPos[1] = static_cast<GLfloat>(0.8 * M[4] + 0.8 * M[5] + 0.8 * M[6] + 0.8 * M[7]);
    LightPos[2] = static_cast<GLfloat>(0.8 * M[8] + 0.8 * M[9] + 0.8 * M[10] + 0.8 * M[11]);
    LightPos[3] = 1.0f;
    gl_.Lightfv(GL_LIGHT1, GL_POSITION, LightPos);
}

void Scene::PlaceHeadlight()
{
    LightPos[0] = 0.0f;
    LightPos[1] = 0.0f;
    LightPos[2] = 0.0f;
    LightPos[3] = 1.0f;
    gl_.PushMatrix();
    gl_.LoadIdentity();
    gl_.Lightfv(GL_LIGHT1, GL_POSITION, LightPos);
    gl_.PopMatrix();
}

void Scene::AnalysisStale()
{
    analysisReady_ = false;
    jointsReady_ = false;
}

const GridCurvatures& Scene::Analysis()
{
    // The grid of another kind or size than the analysis was made for
    // counts as new, whatever set it.
    if (analysisReady_
        && (analysis_.layout.rows != surface_.SampRows || analysis_.layout.cols != surface_.SampCols
            || analysis_.layout.triangular != surface_.Layout().triangular))
        analysisReady_ = false;
    if (!analysisReady_) {
        analysis_ = AnalyseGrid(surface_);
        analysisReady_ = true;
    }
    return analysis_;
}

void Scene::DrawOverlays()
{
    if (Options.ShowJoints) {
        if (!jointsReady_) {
            joints_ = JointLines(surface_);
            jointsReady_ = true;
        }
        DrawJointLines(gl_, joints_);
    }
    if (const auto quantity = ColouredQuantity(Options.Model)) {
        if (!Analysis().samples.empty())
            DrawColourBar(gl_, ColourRange(Analysis(), *quantity, Options));
    }
}

} // namespace surfaces
