#pragma once

#include "render/display_options.h"
#include "render/gl_api.h"
#include "surfaces/curvature.h"
#include "surfaces/surface_engine.h"

#include <functional>
#include <vector>

namespace surfaces {

// Draws frames of the surface engine's grids through a GlApi.
class Scene {
public:
    Scene(SurfaceEngine& surface, GlApi& gl, std::function<void()> swapBuffers);

    DisplayOptions Options;
    GLfloat LightPos[4] = { 0, 0, 0, 1 }; // light 1 of the last frame
    // Drawn last in a frame that shows the surface, before the swap: the
    // probe, a compared scheme.
    std::function<void(GlApi& gl)> Overlay;

    // The sample grid as dots, wire or solid; tri == 1 selects the
    // triangular layout. A filled model draws with line smoothing off.
    void Mode(int tri);
    // The control points as large dots (the triangular net for that kind).
    void drawVertex();
    // The stippled control polygon of the whole net.
    void MyPoly();
    // One complete frame; nothing at all while no surface is chosen.
    void DrawScene();
    // Sets LightPos from the model-view matrix and hands it to light 1, as
    // every frame does after the control points and polygon.
    void PlaceLight();

    // The exact normals and curvatures of the stored grid, as the analysis
    // models draw them (computed when first needed after an evaluation).
    const GridCurvatures& Analysis();

private:
    // GL_LINE_SMOOTH as the last frame left it: on, as GlView::SetupGLState
    // sets it, until a frame with Options.SmoothLines clear switches it off.
    // Switched only when the option changes, so a frame's calls stay the
    // same from one frame to the next.
    bool smoothLinesInGl_ = true;
    // "Headlight": light 1 at the eye, placed with an identity model-view.
    void PlaceHeadlight();
    // After the surface: the joint lines and a curvature model's colour bar.
    void DrawOverlays();
    // Forgets the analysis and the joint lines of the previous grid.
    void AnalysisStale();

    SurfaceEngine& surface_;
    GlApi& gl_;
    std::function<void()> swapBuffers_;
    bool analysisReady_ = false;
    GridCurvatures analysis_;
    bool jointsReady_ = false;
    std::vector<std::vector<Point3>> joints_;
};

} // namespace surfaces
