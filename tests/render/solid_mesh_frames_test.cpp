#include "render/scene.h"
#include "support/recording_gl.h"

#include <gtest/gtest.h>

namespace surfaces {

namespace {

// The z of the first corner the frame's faces were drawn with.
double FirstCornerHeight(const RecordingGl& gl)
{
    for (const RecordingGl::Primitive& p : gl.Primitives())
        if (p.mode == GL_QUADS && !p.vertices.empty())
            return p.vertices.front()[2];
    return -1.0;
}

TEST(SolidMeshFrames, RedrawsKeepTheFacesUntilTheNextEvaluation)
{
    // Given the solid Bezier surface, evaluated by a frame
    SurfaceEngine surface;
    surface.Density = 36;
    surface.SeedRandom(20240501u);
    surface.CreateNet(6, 6);
    surface.SurfKind = kBezier;
    surface.Recalc = true;
    RecordingGl gl;
    Scene scene(surface, gl, [] {});
    scene.Options.Model = kSolidModel;
    scene.DrawScene();
    const float evaluated = static_cast<float>(surface.Samp[0][0].z);
    EXPECT_TRUE(surface.Meshes.Holding());

    // When a redraw follows a change of the samples that no evaluation made
    surface.Samp[0][0].z = 0.5;
    gl.Reset();
    scene.DrawScene();

    // Then it draws the faces kept since the evaluation
    EXPECT_EQ(FirstCornerHeight(gl), evaluated);

    // And a new net evaluated draws its own faces
    surface.Net[0][0].z = 0.125;
    surface.Recalc = true;
    gl.Reset();
    scene.DrawScene();
    EXPECT_EQ(FirstCornerHeight(gl), 0.125);

    // And the kept faces go with the grid
    surface.DelSamp();
    gl.Reset();
    scene.DrawScene();
    EXPECT_FALSE(surface.Meshes.Holding());
    EXPECT_EQ(gl.CountCalls("DrawArrays"), 0);
}

} // namespace

} // namespace surfaces
