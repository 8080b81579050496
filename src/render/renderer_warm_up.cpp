/*
 * Runs DrawScene over the table of drawing models on a private engine and scene, then sets back
 * the GL state those frames changed. The scene's swap function is empty, so nothing drawn here is
 * presented.
 */
#include "render/renderer_warm_up.h"

#include "render/drawing_models.h"
#include "render/scene.h"
#include "surfaces/parameter_rules.h"

namespace surfaces {

namespace {

// Any net will do; a fixed one makes the warm-up the same at every start.
constexpr std::uint32_t kWarmUpSeed = 1u;
const GLfloat kDefaultLightPosition[4] = { 0.0f, 0.0f, 1.0f, 0.0f };

} // namespace

void WarmUpRenderer(GlApi& gl)
{
    SurfaceEngine surface;
    surface.Density = kDefaultDensity;
    surface.SeedRandom(kWarmUpSeed);
    // Returning here comes before the first GL call, so a failed allocation leaves the context
    // untouched.
    if (surface.CreateNet(kNetRows, kNetCols) != 0 || !surface.HasGrids())
        return;
    surface.SurfKind = kBezier;
    // The first DrawScene evaluates the surface and clears Recalc; the later ones redraw the
    // stored grid.
    surface.Recalc = true;
    Scene scene(surface, gl, [] {});
    scene.Options.ShowPolygon = true;
    scene.Options.ShowVertices = true;
    for (const DrawingModelTraits& model : kDrawingModels) {
        scene.Options.Model = model.model;
        scene.DrawScene();
        if (model.filled) {
            gl.ShadeModel(GL_FLAT);
            scene.DrawScene();
            gl.ShadeModel(GL_SMOOTH);
        }
    }
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl.Color4f(1.0f, 1.0f, 1.0f, 1.0f);
    gl.PointSize(1.0f);
    gl.Disable(GL_LINE_STIPPLE);
    gl.Normal3d(0.0, 0.0, 1.0);
    gl.Lightfv(GL_LIGHT1, GL_POSITION, kDefaultLightPosition);
}

} // namespace surfaces
