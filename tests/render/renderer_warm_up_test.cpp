#include "render/drawing_models.h"
#include "render/gl_view.h"
#include "render/renderer_warm_up.h"
#include "support/fake_window_system.h"
#include "support/recording_gl.h"

#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace surfaces {

namespace {

// The GL state a call stream leaves, from GL's defaults: the last arguments
// of every state call, keyed by the call and what it sets (the capability,
// the light and parameter, the client array).
using GlState = std::map<std::string, std::vector<double>>;

GlState StateAfter(const std::vector<GlCall>& calls)
{
    GlState state {
        { "Color4f", { 1, 1, 1, 1 } },
        { "PointSize", { 1 } },
        { "Normal3d", { 0, 0, 1 } },
        { "ShadeModel", { GL_SMOOTH } },
        { "PolygonMode", { GL_FRONT_AND_BACK, GL_FILL } },
        { "MatrixMode", { GL_MODELVIEW } },
        { "Lightfv " + std::to_string(GL_LIGHT1) + " " + std::to_string(GL_POSITION),
            { 0, 0, 1, 0 } },
        { "cap " + std::to_string(GL_LINE_STIPPLE), { 0 } },
        { "array " + std::to_string(GL_VERTEX_ARRAY), { 0 } },
        { "array " + std::to_string(GL_NORMAL_ARRAY), { 0 } },
        { "array " + std::to_string(GL_COLOR_ARRAY), { 0 } },
        { "cap " + std::to_string(GL_TEXTURE_1D), { 0 } },
        { "cap " + std::to_string(GL_TEXTURE_GEN_S), { 0 } },
        { "cap " + std::to_string(GL_TEXTURE_GEN_T), { 0 } },
    };
    for (const GlCall& c : calls) {
        if (c.name == "Enable" || c.name == "Disable")
            state["cap " + std::to_string(int(c.args[0]))] = { c.name == "Enable" ? 1.0 : 0.0 };
        else if (c.name == "EnableClientState" || c.name == "DisableClientState")
            state["array " + std::to_string(int(c.args[0]))]
                = { c.name == "EnableClientState" ? 1.0 : 0.0 };
        else if (c.name == "Lightfv")
            state["Lightfv " + std::to_string(int(c.args[0])) + " "
                + std::to_string(int(c.args[1]))]
                = { c.args.begin() + 2, c.args.end() };
        else if (c.name == "Color4f" || c.name == "PointSize" || c.name == "Normal3d"
            || c.name == "ShadeModel" || c.name == "PolygonMode" || c.name == "MatrixMode"
            || c.name == "LineStipple" || c.name == "BlendFunc" || c.name == "DepthFunc")
            state[c.name] = c.args;
    }
    return state;
}

TEST(WarmUpRenderer, DrawsEveryModelUnseenAndLeavesTheStartState)
{
    // Given a new context with the viewer's fixed state and the light on
    RecordingGl gl;
    FakeWindowSystem windows;
    GlView view(windows, gl);
    view.SetupGLState();
    gl.Enable(GL_LIGHTING);
    gl.Enable(GL_LIGHT1);
    const std::vector<GlCall> start = gl.Calls;

    // When the renderer is warmed up
    gl.Reset();
    WarmUpRenderer(gl);
    const std::vector<GlCall> warmUp = gl.Calls;

    // Then points, lines and filled faces were drawn, flat and smooth, and
    // then cleared, and nothing was shown
    std::set<GLenum> modes;
    for (const RecordingGl::Primitive& p : gl.Primitives())
        if (!p.vertices.empty())
            modes.insert(p.mode);
    for (const GLenum mode : { GL_POINTS, GL_LINES, GL_QUADS })
        EXPECT_EQ(modes.count(mode), 1u) << mode;
    // every filled model flat and smooth
    int filled = 0;
    for (const DrawingModelTraits& model : kDrawingModels)
        filled += model.filled;
    EXPECT_EQ(gl.CountCalls("ShadeModel"), 2 * filled);
    EXPECT_EQ(gl.CountCalls("DrawArrays"), 2);
    const std::vector<std::string> names = gl.CallNames();
    const auto lastClear = std::find(names.rbegin(), names.rend(), "Clear");
    const auto lastDraw = std::find_if(names.rbegin(), names.rend(),
        [](const std::string& name) { return name == "Begin" || name == "DrawArrays"; });
    EXPECT_LT(lastClear, lastDraw);
    EXPECT_TRUE(windows.calls.empty());

    // And the state is the start state, the matrices too
    std::vector<GlCall> both = start;
    both.insert(both.end(), warmUp.begin(), warmUp.end());
    EXPECT_EQ(StateAfter(both), StateAfter(start));
    EXPECT_EQ(gl.ModelView(), RecordingGl::Identity());
    EXPECT_EQ(gl.Projection(), RecordingGl::Identity());
}

} // namespace

} // namespace surfaces
