#include "render/scene.h"
#include "support/recording_gl.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace surfaces {

namespace {

struct SolidCase {
    const char* name;
    SurfaceKind kind;
    bool flat;
    GLenum primitive;
    int vertices;
    int normals; // inside the primitive
};

class SolidModel : public testing::TestWithParam<SolidCase> {
protected:
    SolidModel()
    {
        surface.Density = 36;
        surface.SeedRandom(20240501u);
        surface.CreateNet(6, 6);
        surface.SurfKind = GetParam().kind;
        surface.EvaluateSurface();
    }

    SurfaceEngine surface;
    RecordingGl gl;
    Scene scene { surface, gl, [] {} };
};

const std::vector<double> kPolygonsFilled { GL_FRONT_AND_BACK, GL_FILL };
const std::vector<double> kPolygonsAsPoints { GL_FRONT_AND_BACK, GL_POINT };

TEST_P(SolidModel, FillsTheLayoutWithANormalPerFaceOrPerSample)
{
    // Given the 36 x 36 grid of a surface and the solid model
    const SolidCase& c = GetParam();
    scene.Options.Model = kSolidModel;
    scene.Options.FlatShading = c.flat;

    // When the grid is drawn
    scene.Mode(c.kind == kTriangularBezier ? 1 : 0);

    // Then one primitive of filled faces holds every face's corners, with the
    // normals counted per face or per corner, and in the caller's colour
    const auto primitives = gl.Primitives();
    ASSERT_EQ(primitives.size(), 1u);
    EXPECT_EQ(primitives[0].mode, c.primitive);
    EXPECT_EQ(static_cast<int>(primitives[0].vertices.size()), c.vertices);
    EXPECT_EQ(gl.CountCalls("Color4f"), 0);

    // And the polygon mode is filled for the faces only, then back to points,
    // and the normal back to GL's default for the control points and polygon
    const std::vector<std::string> names = gl.CallNames();
    ASSERT_GE(names.size(), 7u);
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 4),
        (std::vector<std::string> { "PointSize", "Disable", "PolygonMode", "Begin" }));
    EXPECT_EQ(gl.Calls[2].args, kPolygonsFilled);
    EXPECT_EQ(std::vector<std::string>(names.end() - 3, names.end()),
        (std::vector<std::string> { "End", "PolygonMode", "Normal3d" }));
    EXPECT_EQ(gl.Calls[names.size() - 2].args, kPolygonsAsPoints);
    EXPECT_EQ(gl.Calls.back().args, (std::vector<double> { 0.0, 0.0, 1.0 }));
    EXPECT_EQ(gl.CountCalls("Normal3d"), c.normals + 1);

    // And each vertex comes after a normal: every vertex (smooth) or the
    // first corner of every face (flat)
    const int corners = c.primitive == GL_QUADS ? 4 : 3;
    int vertexInFace = 0;
    for (std::size_t k = 4; k < names.size() - 3; ++k) {
        if (names[k] != "Vertex3d")
            continue;
        const bool wantsNormal = !c.flat || vertexInFace == 0;
        EXPECT_EQ(names[k - 1] == "Normal3d", wantsNormal) << "call " << k;
        vertexInFace = (vertexInFace + 1) % corners;
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, SolidModel,
    testing::Values(SolidCase { "QuadsFlat", kBezier, true, GL_QUADS, 4 * 1225, 1225 },
        SolidCase { "QuadsSmooth", kBezier, false, GL_QUADS, 4 * 1225, 4 * 1225 },
        SolidCase { "TrianglesFlat", kTriangularBezier, true, GL_TRIANGLES, 3 * 1225, 1225 },
        SolidCase {
            "TrianglesSmooth", kTriangularBezier, false, GL_TRIANGLES, 3 * 1225, 3 * 1225 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SolidModelFrame, ControlPointsAndPolygonStayAsTheyWere)
{
    // Given a surface shown solid with its control points and polygon
    SurfaceEngine surface;
    surface.Density = 36;
    surface.SeedRandom(7u);
    surface.CreateNet(6, 6);
    surface.SurfKind = kCoons;
    surface.Recalc = true;
    RecordingGl gl;
    Scene scene(surface, gl, [] {});
    scene.Options.Model = kSolidModel;
    scene.Options.ShowPolygon = true;

    // When two frames are drawn
    scene.DrawScene();
    gl.Reset();
    scene.DrawScene();

    // Then the second frame draws polygon, points and surface as three
    // primitives, with no normal before the surface's
    const auto primitives = gl.Primitives();
    ASSERT_EQ(primitives.size(), 3u);
    EXPECT_EQ(primitives[0].mode, GLenum(GL_LINES));
    EXPECT_EQ(primitives[0].vertices.size(), 120u);
    EXPECT_EQ(primitives[1].mode, GLenum(GL_POINTS));
    EXPECT_EQ(primitives[1].vertices.size(), 36u);
    EXPECT_EQ(primitives[2].mode, GLenum(GL_QUADS));
    const std::vector<std::string> names = gl.CallNames();
    const auto firstNormal = std::find(names.begin(), names.end(), "Normal3d");
    const auto fill = std::find(names.begin(), names.end(), "PolygonMode");
    EXPECT_LT(fill - names.begin(), firstNormal - names.begin());
}

} // namespace

} // namespace surfaces
