#include "render/scene.h"

#include "render/solid_surface.h"

#include <utility>

namespace {

void Vertex(GlApi& gl, const Point3& p)
{
    gl.Vertex3d(p.x, p.y, p.z);
}

void Segment(GlApi& gl, const Point3& from, const Point3& to)
{
    Vertex(gl, from);
    Vertex(gl, to);
}

// Joins every pair of horizontally or vertically adjacent elements of an
// m x n grid once: the inner segments right and down from (i, j), then the
// last column, then the last row. Inside an open GL_LINES primitive.
void GridLines(GlApi& gl, Point3* const* grid, int m, int n)
{
    for (int i = 0; i < m - 1; ++i)
        for (int j = 0; j < n - 1; ++j) {
            Segment(gl, grid[i][j], grid[i][j + 1]);
            Segment(gl, grid[i][j], grid[i + 1][j]);
        }
    for (int i = 0; i < m - 1; ++i)
        Segment(gl, grid[i][n - 1], grid[i + 1][n - 1]);
    for (int j = 0; j < n - 1; ++j)
        Segment(gl, grid[m - 1][j], grid[m - 1][j + 1]);
}

// Joins every pair of adjacent samples of the triangle r + k <= n - 1 once
// (the grids are square). Column k outer, row r inner: the segment to the
// right, then the one from below.
void TriangleLines(GlApi& gl, Point3* const* grid, int m, int n)
{
    for (int k = 0; k < n - 1; ++k)
        for (int r = 0; r < m - 1 - k; ++r) {
            Segment(gl, grid[r][k], grid[r][k + 1]);
            Segment(gl, grid[r + 1][k], grid[r][k]);
        }
}

// The elements (i, j) with i + j <= n - 1, row by row.
void TrianglePoints(GlApi& gl, Point3* const* grid, int m, int n)
{
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < n - i; ++j)
            Vertex(gl, grid[i][j]);
}

void GridPoints(GlApi& gl, Point3* const* grid, int m, int n)
{
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < n; ++j)
            Vertex(gl, grid[i][j]);
}

} // namespace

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
    const int m = surface_.SampRows;
    const int n = surface_.SampCols;
    const bool triangular = tri == 1;

    gl_.PointSize(2.0f);
    gl_.Disable(GL_LINE_STIPPLE);
    if (Options.Model == kSolidModel) {
        DrawSolidSurface(gl_, samp, m, n, triangular, Options.FlatShading);
        return;
    }
    if (Options.Model == kWireModel) {
        gl_.Begin(GL_LINES);
        if (triangular)
            TriangleLines(gl_, samp, m, n);
        else
            GridLines(gl_, samp, m, n);
    } else {
        gl_.Begin(GL_POINTS);
        if (triangular)
            TrianglePoints(gl_, samp, m, n);
        else
            GridPoints(gl_, samp, m, n);
    }
    gl_.End();
}

// The triangular surface shows only its triangle of the net, i + j <= 5.
void Scene::drawVertex()
{
    Point3* const* net = surface_.Net;
    if (!net)
        return;
    gl_.PointSize(4.0f);
    gl_.Begin(GL_POINTS);
    gl_.Color4f(0.8f, 0.5f, 0.5f, 0.9f);
    if (surface_.SurfKind == kTriangularBezier)
        TrianglePoints(gl_, net, surface_.NetRows, surface_.NetCols);
    else
        GridPoints(gl_, net, surface_.NetRows, surface_.NetCols);
    gl_.End();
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
    GridLines(gl_, net, surface_.NetRows, surface_.NetCols);
    gl_.End();
}

// The polygon and the control points are drawn before this frame's light is
// placed, so they are lit by the previous frame's light.
void Scene::DrawScene()
{
    if (surface_.SurfKind == kNoSurface)
        return;
    gl_.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (Options.ShowPolygon)
        MyPoly();
    if (Options.ShowVertices)
        drawVertex();
    PlaceLight();
    // Evaluate when due, else redraw the stored grid; never from missing grids.
    const bool gridReady = surface_.Recalc ? surface_.EvaluateSurface() : surface_.HasGrids();
    if (gridReady) {
        gl_.Color4f(1.0f, 1.0f, 0.0f, 1.0f);
        Mode(surface_.SurfKind == kTriangularBezier ? 1 : 0);
        surface_.Recalc = false;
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
