#include "render/drawing_models.h"
#include "render/scene.h"
#include "support/recording_gl.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace surfaces {

namespace {

// A Bezier surface of the default grid, evaluated, with its control polygon
// shown: lines before the surface in every frame.
class LineSmoothing : public testing::Test {
protected:
    LineSmoothing()
    {
        surface.Density = 36;
        surface.SeedRandom(20240501u);
        surface.CreateNet(6, 6);
        surface.SurfKind = kBezier;
        surface.Recalc = true;
        scene.Options.ShowPolygon = true;
    }

    // Each primitive of the frame (Begin or DrawArrays) with whether line
    // smoothing was on for it, from a start state of on; and the state the
    // frame leaves.
    struct Drawn {
        std::vector<std::pair<GLenum, bool>> primitives;
        bool smoothAfter = true;
        int switches = 0; // Enable or Disable of GL_LINE_SMOOTH
    };
    Drawn Frame(bool smoothBefore = true)
    {
        gl.Reset();
        scene.DrawScene();
        Drawn drawn;
        bool smooth = smoothBefore;
        for (const GlCall& c : gl.Calls) {
            if ((c.name == "Enable" || c.name == "Disable") && c.args[0] == GL_LINE_SMOOTH) {
                smooth = c.name == "Enable";
                ++drawn.switches;
            }
            if (c.name == "Begin" || c.name == "DrawArrays" || c.name == "DrawElements")
                drawn.primitives.push_back({ static_cast<GLenum>(c.args[0]), smooth });
        }
        drawn.smoothAfter = smooth;
        return drawn;
    }

    SurfaceEngine surface;
    RecordingGl gl;
    Scene scene { surface, gl, [] {} };
};

TEST_F(LineSmoothing, IsOffForFilledFacesOnlyAndTheirFramesEndWithItOn)
{
    for (const DrawingModelTraits& model : kDrawingModels) {
        // Given the model with antialiased lines (the start)
        scene.Options.Model = model.model;

        // When two frames are drawn
        Frame();
        const Drawn second = Frame();

        // Then the polygon and the points are drawn smooth, the surface
        // without smoothing only when the model fills faces, what comes
        // after it (a colour bar) smooth again, and a model that does not
        // fill switches nothing
        ASSERT_GE(second.primitives.size(), 3u) << model.name;
        EXPECT_EQ(second.primitives[0], std::make_pair(GLenum(GL_LINES), true)) << model.name;
        EXPECT_EQ(second.primitives[1], std::make_pair(GLenum(GL_POINTS), true)) << model.name;
        EXPECT_EQ(second.primitives[2].second, !model.filled) << model.name;
        for (std::size_t k = 3; k < second.primitives.size(); ++k)
            EXPECT_TRUE(second.primitives[k].second) << model.name << " overlay " << k;
        EXPECT_EQ(second.switches, model.filled ? 2 : 0) << model.name;
        EXPECT_TRUE(second.smoothAfter) << model.name;
    }
    EXPECT_TRUE(ModelTraits(kSolidModel).filled);
}

TEST_F(LineSmoothing, UntickedIsSwitchedOffOnceAndOnAgainOnce)
{
    // Given antialiased lines unticked
    scene.Options.SmoothLines = false;
    bool smooth = true;
    for (const DrawingModelTraits& model : kDrawingModels) {
        scene.Options.Model = model.model;

        // When frames of each model are drawn
        const Drawn frame = Frame(smooth);
        smooth = frame.smoothAfter;

        // Then the first frame switches smoothing off before it draws, and
        // then no frame draws anything smooth or switches again
        EXPECT_EQ(frame.switches, model.model == kDrawingModels.front().model ? 1 : 0)
            << model.name;
        EXPECT_EQ(gl.Calls.front().name,
            model.model == kDrawingModels.front().model ? "Disable" : "Clear");
        for (const auto& [mode, on] : frame.primitives)
            EXPECT_FALSE(on) << model.name << " primitive " << mode;
    }

    // And ticked again, the next frame switches it on first
    scene.Options.SmoothLines = true;
    scene.Options.Model = kWireModel;
    const Drawn frame = Frame(smooth);
    EXPECT_EQ(gl.Calls.front().name, "Enable");
    EXPECT_EQ(frame.switches, 1);
    for (const auto& [mode, on] : frame.primitives)
        EXPECT_TRUE(on) << "primitive " << mode;
}

} // namespace

} // namespace surfaces
