#pragma once

#include "render/gl_api.h"
#include "render/scene.h"
#include "surfaces/surface_engine.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace surfaces {

// What one picture of the surface shows and how it is looked at. The view
// starts as a fresh viewer window's: the fixed GL state, lighting and light 1
// on, the shade model of Options.FlatShading, viewport and projection for the
// size. Given matrices (as read with glGetDoublev from a view on screen)
// replace the start ones, so a picture can show that view as it is; then the
// rotations turn the model as a rotating drag would.
struct FrameRequest {
    DisplayOptions Options;
    int Width = 600; // the viewer's view panel
    int Height = 470;
    std::optional<std::array<GLdouble, 16>> ModelView;
    std::optional<std::array<GLdouble, 16>> Projection;
    double RotateX = 0.0; // degrees about the screen's horizontal axis (a vertical drag)
    double RotateY = 0.0; // degrees about the screen's vertical axis (a horizontal drag)
    // The probed parameters (u, v), whose construction the frame draws.
    std::optional<std::array<double, 2>> Probe;
    // Another scheme over the same net, drawn as a wire; the solid model then
    // colours the surface by its deviation from it.
    SurfaceKind Compare = kNoSurface;

    bool operator==(const FrameRequest&) const = default;
};

// A picture: Width * Height RGBA bytes, top row first.
struct FramePicture {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Rgba;
};

// Sets up the view for request: the fixed GL state, the light, the shade
// model, the projection and the model-view matrix, without drawing.
void SetUpFrameView(GlApi& gl, const FrameRequest& request);

// Sets up the view for request and draws the frame of surface with the
// viewer's own frame routine (Scene::DrawScene), evaluating first when
// surface.Recalc is set. The light of this view is placed before the frame,
// so that the control points and polygon, drawn before the frame places its
// light, are lit with it, as on screen after any redraw.
void DrawFrame(GlApi& gl, SurfaceEngine& surface, const FrameRequest& request);

// DrawFrame into an offscreen OpenGL context (EGL, no window or display
// needed) and the picture read back; or, where no OpenGL or not enough memory
// for the picture can be had, the reason (naming the size for memory). With
// no surface chosen nothing is drawn, as in the viewer.
std::variant<FramePicture, std::string> RenderOffscreenFrame(
    SurfaceEngine& surface, const FrameRequest& request);

} // namespace surfaces
