/*
 * Draws overlays in immediate mode on a frame that is already set up: the steps that build one
 * surface point, another scheme's wire, and the faces coloured by deviation. Each drawing routine
 * returns before touching any GL state when its data is missing. Otherwise it turns lighting off,
 * so that the plain colours show, and on again at the end. Point size, current colour and the
 * disabled line stipple are not put back, so later drawing has to set its own.
 */
#include "render/probe_drawing.h"

#include "render/grid_drawing.h"
#include "surfaces/grid_faces.h"

#include <algorithm>
#include <cmath>

namespace surfaces {

namespace {

void Vertex(GlApi& gl, const Point3& p)
{
    gl.Vertex3d(p.x, p.y, p.z);
}

void Colour(GlApi& gl, const std::array<GLfloat, 4>& c)
{
    gl.Color4f(c[0], c[1], c[2], c[3]);
}

double Length(const Point3& p)
{
    return std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
}

Point3 Unit(const Point3& p)
{
    const double length = Length(p);
    // A zero vector stays zero instead of being divided by zero, and a NaN length takes the same
    // way out.
    return length > 0 ? (1 / length) * p : Point3();
}

Point3 Cross(const Point3& a, const Point3& b)
{
    return Point3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

// The points of a level, and the lines between neighbours: along rows and
// columns for a tensor level, the three sides of each small triangle for a
// triangular one.
void DrawLevel(GlApi& gl, const ConstructionLevel& level)
{
    gl.Begin(GL_LINES);
    for (int a = 0; a < level.rows; ++a)
        for (int b = 0; b < level.cols; ++b) {
            // A triangular level of 3 rows holds the elements with a + b < 3, which are 3 + 2 + 1
            // = 6 points.
            const bool inside = level.triangular ? a + b < level.rows : true;
            if (!inside)
                continue;
            // In a triangle both neighbours have the index sum a + b + 1, so right and down are
            // true together.
            const bool right = level.triangular ? a + b + 1 < level.rows : b + 1 < level.cols;
            const bool down = level.triangular ? a + b + 1 < level.rows : a + 1 < level.rows;
            if (right) {
                Vertex(gl, level.At(a, b));
                Vertex(gl, level.At(a, b + 1));
            }
            if (down) {
                Vertex(gl, level.At(a, b));
                Vertex(gl, level.At(a + 1, b));
            }
            // The third side joins the two neighbours. With 3 rows, the 3 elements with a + b < 2
            // give 3 sides each, 9 lines without repeats.
            if (level.triangular && right) {
                Vertex(gl, level.At(a + 1, b));
                Vertex(gl, level.At(a, b + 1));
            }
        }
    gl.End();
    gl.Begin(GL_POINTS);
    for (const Point3& p : level.points)
        Vertex(gl, p);
    gl.End();
}

} // namespace

std::array<GLfloat, 4> LevelColour(int k, int count)
{
    // A single level counts as the last one, which also avoids dividing by zero. Level 1 of 3 has
    // t = 0.5 and the colour (0.7, 0.625, 0.6).
    const float t = count > 1 ? static_cast<float>(k) / static_cast<float>(count - 1) : 1.0f;
    return { 1.0f - 0.6f * t, 0.4f + 0.45f * t, 0.2f + 0.8f * t, 1.0f };
}

void DrawProbe(GlApi& gl, const SurfaceEngine& surface, double u, double v, double size)
{
    if (!surface.Net || surface.SurfKind == kNoSurface)
        return;
    const PointConstruction c = ConstructPoint(surface, surface.SurfKind, u, v);
    const SurfaceFrame frame = SurfaceFrameAt(surface, surface.SurfKind, u, v);
    // Over the surface, not hidden by it: the construction is what is shown.
    gl.Disable(GL_DEPTH_TEST);
    gl.Disable(GL_LIGHTING);
    gl.Disable(GL_LINE_STIPPLE);
    gl.PointSize(5.0f);
    const int count = static_cast<int>(c.levels.size());
    for (int k = 0; k < count; ++k) {
        Colour(gl, LevelColour(k, count));
        DrawLevel(gl, c.levels[k]);
    }
    if (c.kind == kCoons) {
        // The border curves' points at u (first and last net column) and at v
        // (first and last net row), joined through the point.
        Colour(gl, LevelColour(0, 2));
        gl.Begin(GL_LINES);
        for (const Point3& border : c.borderPoints) {
            Vertex(gl, border);
            Vertex(gl, c.point);
        }
        gl.End();
        gl.Begin(GL_POINTS);
        for (const Point3& border : c.borderPoints)
            Vertex(gl, border);
        gl.End();
    }

    // The normal, and the tangent plane as a square about the point.
    const Point3 e1 = Unit(frame.du);
    // Taken from the normal and e1 alone, so the two axes are at right angles however the
    // surface's parameter lines meet. Where du vanishes, both axes are zero and the square shrinks
    // to the point.
    const Point3 e2 = Unit(Cross(frame.normal, e1));
    const double half = size / 2;
    gl.Begin(GL_LINES);
    gl.Color4f(0.2f, 1.0f, 0.3f, 1.0f);
    Vertex(gl, c.point);
    Vertex(gl, c.point + size * frame.normal);
    gl.End();
    gl.Color4f(0.4f, 0.7f, 1.0f, 1.0f);
    gl.Begin(GL_LINE_LOOP);
    // The corners go round in order, (+, +), (-, +), (-, -), (+, -), so that the loop does not
    // cross itself.
    Vertex(gl, c.point + (half * e1 + half * e2));
    Vertex(gl, c.point + (half * e2 - half * e1));
    Vertex(gl, c.point - (half * e1 + half * e2));
    Vertex(gl, c.point + (half * e1 - half * e2));
    gl.End();
    // Drawn last because, without the depth test, later drawing covers earlier. The size has to be
    // set before Begin, as GL does not accept it inside a primitive.
    gl.PointSize(9.0f);
    gl.Begin(GL_POINTS);
    gl.Color4f(1.0f, 1.0f, 1.0f, 1.0f);
    Vertex(gl, c.point);
    gl.End();
    gl.Enable(GL_LIGHTING);
    gl.Enable(GL_DEPTH_TEST);
}

void DrawComparedWire(GlApi& gl, const SurfaceEngine& other)
{
    if (!other.HasGrids())
        return;
    gl.Disable(GL_LIGHTING);
    gl.Disable(GL_LINE_STIPPLE);
    gl.Color4f(0.0f, 0.9f, 0.9f, 1.0f);
    gl.Begin(GL_LINES);
    GridLines(gl, other.Samp, other.Layout());
    gl.End();
    gl.Enable(GL_LIGHTING);
}

std::array<GLfloat, 4> DeviationColour(double d, double largest)
{
    // Tested first, since clamp hands a NaN on and the colour would become NaN too.
    if (std::isnan(d))
        return { 0.5f, 0.5f, 0.5f, 1.0f };
    // When the largest deviation is 0 the surfaces agree, and all is blue.
    const double t = largest > 0 ? std::clamp(d / largest, 0.0, 1.0) : 0.0;
    // Blue -> green at one half -> red.
    const float s = static_cast<float>(t);
    // A quarter of the largest gives (0, 0.5, 0.5) and three quarters (0.5, 0.5, 0). Both branches
    // meet in pure green at one half.
    if (s < 0.5f)
        return { 0.0f, 2 * s, 1.0f - 2 * s, 1.0f };
    return { 2 * s - 1.0f, 2.0f - 2 * s, 0.0f, 1.0f };
}

void DrawDeviationColours(GlApi& gl, const SurfaceEngine& surface, const Deviation& deviation)
{
    const SampleLayout layout = surface.Layout();
    // The distances are indexed with this layout's column count, so a deviation computed for
    // another grid size must not get through.
    if (!surface.Samp || deviation.rows != layout.rows || deviation.cols != layout.cols)
        return;
    gl.Disable(GL_LIGHTING);
    gl.PolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    // One primitive type serves all faces, so they must have three corners each in a triangular
    // layout and four otherwise.
    gl.Begin(layout.triangular ? GL_TRIANGLES : GL_QUADS);
    for (const GridFace& face : GridFaces(layout)) {
        const auto corners = face.Corners();
        for (int k = 0; k < face.CornerCount(); ++k) {
            const GridIndex& g = corners[k];
            // The colour goes before its vertex, which takes the colour current at that moment.
            // Distances lie row by row at full width, for a triangle too: with 5 columns, sample
            // (2, 3) is entry 13.
            Colour(gl,
                DeviationColour(
                    deviation.distances[static_cast<std::size_t>(g.row) * layout.cols + g.col],
                    deviation.max));
            Vertex(gl, surface.Samp[g.row][g.col]);
        }
    }
    gl.End();
    gl.PolygonMode(GL_FRONT_AND_BACK, GL_POINT);
    gl.Enable(GL_LIGHTING);
}

} // namespace surfaces
