#include "render/scene.h"
#include "support/recording_gl.h"
#include "surfaces/grid_faces.h"
#include "surfaces/grid_normals.h"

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
    int faces;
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
const std::vector<double> kLineSmoothing { GL_LINE_SMOOTH };

// p as GL keeps a vertex or a normal given in double: three floats. Stored
// as floats on the way: g++ 12 at -O2 folds away the rounding of a pair of
// doubles cast to float and straight back to double.
RecordingGl::Vertex AsFloats(const Point3& p)
{
    const volatile float rounded[3]
        = { static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z) };
    return { rounded[0], rounded[1], rounded[2] };
}

TEST_P(SolidModel, FillsTheLayoutWithANormalPerFaceOrPerSample)
{
    // Given the 36 x 36 grid of a surface and the solid model
    const SolidCase& c = GetParam();
    scene.Options.Model = kSolidModel;
    scene.Options.FlatShading = c.flat;

    // When the grid is drawn
    const SampleLayout layout = surface.Layout();
    scene.Mode(layout.triangular ? 1 : 0);

    // Then one draw of filled faces, from the vertex and normal arrays,
    // with line smoothing off around it and in the caller's colour
    EXPECT_EQ(gl.CallNames(),
        (std::vector<std::string> { "PointSize", "Disable", "Disable", "PolygonMode",
            "EnableClientState", "EnableClientState", "VertexPointer", "NormalPointer",
            "DrawArrays", "DisableClientState", "DisableClientState", "PolygonMode", "Normal3d",
            "Enable" }));
    EXPECT_EQ(gl.Calls[2].args, kLineSmoothing);
    EXPECT_EQ(gl.Calls[3].args, kPolygonsFilled);
    EXPECT_EQ(gl.Calls[11].args, kPolygonsAsPoints);
    // And the normal back to GL's default for the control points and polygon
    EXPECT_EQ(gl.Calls[12].args, (std::vector<double> { 0.0, 0.0, 1.0 }));
    EXPECT_EQ(gl.Calls[13].args, kLineSmoothing);

    // And every face's corners in order, each with its face's normal (flat)
    // or its own sample's (smooth)
    const auto primitives = gl.Primitives();
    ASSERT_EQ(primitives.size(), 1u);
    EXPECT_EQ(primitives[0].mode, c.primitive);
    const std::vector<GridFace> faces = GridFaces(layout);
    ASSERT_EQ(static_cast<int>(faces.size()), c.faces);
    const int corners = c.primitive == GL_QUADS ? 4 : 3;
    ASSERT_EQ(primitives[0].vertices.size(), faces.size() * corners);
    const std::vector<Point3> sampleNormals = SampleNormals(surface.Samp, layout);
    std::size_t k = 0;
    for (const GridFace& face : faces)
        for (int corner = 0; corner < corners; ++corner, ++k) {
            const GridIndex at = face.Corners()[corner];
            ASSERT_EQ(primitives[0].vertices[k], AsFloats(surface.Samp[at.row][at.col])) << k;
            const Point3 normal = c.flat
                ? FaceNormal(surface.Samp, face)
                : sampleNormals[static_cast<std::size_t>(at.row) * layout.cols + at.col];
            ASSERT_EQ(primitives[0].normals[k], AsFloats(normal)) << k;
        }
}

INSTANTIATE_TEST_SUITE_P(Layouts, SolidModel,
    testing::Values(SolidCase { "QuadsFlat", kBezier, true, GL_QUADS, 1225 },
        SolidCase { "QuadsSmooth", kBezier, false, GL_QUADS, 1225 },
        SolidCase { "TrianglesFlat", kTriangularBezier, true, GL_TRIANGLES, 1225 },
        SolidCase { "TrianglesSmooth", kTriangularBezier, false, GL_TRIANGLES, 1225 }),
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
