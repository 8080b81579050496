/*
 * Turns a sampled grid and its per-sample curvatures into one indexed triangle draw, coloured by
 * curvature or textured with stripes, and draws the colour bar and joint lines that go with it. A
 * curvature draw settles its range through ColourRange, BuildArrays fills the arrays and
 * DrawArrays submits them; the zebra takes the same path without colours. Surface and bar both use
 * DivergingColour, so the same fraction of the range has the same colour in each. Switched states
 * such as lighting return to fixed values, not to what the caller had.
 */
#include "render/analysis_models.h"

#include "surfaces/grid_faces.h"
#include "surfaces/grid_normals.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace surfaces {

namespace {

// The ends of the map. Its white middle is not stored: it is the 1.0f DivergingColour starts each
// channel from.
constexpr std::array<float, 3> kBlue = { 0.15f, 0.25f, 0.95f };
constexpr std::array<float, 3> kRed = { 0.95f, 0.15f, 0.1f };

// The arrays of one analysis draw: the samples of the layout, their normals
// and colours, and the triangles between them.
struct GridArrays {
    // Sized for full rows of layout.cols, so a shorter row leaves unused slots at its end and
    // sample (i, j) stays at i * cols + j.
    std::vector<double> vertices; // 3 per sample of the grid, row-major
    std::vector<double> normals;
    std::vector<float> colours; // 4 per sample
    std::vector<GLuint> indices; // triangles
};

// Expects grid.samples in the same i * cols + j order as the arrays. Without a quantity the
// colours stay opaque white and range is not read.
GridArrays BuildArrays(const Point3* const* samples, const SampleLayout& layout,
    const GridCurvatures& grid, std::optional<CurvatureQuantity> quantity, double range)
{
    GridArrays a;
    const std::size_t count = static_cast<std::size_t>(layout.rows) * layout.cols;
    a.vertices.assign(3 * count, 0.0);
    a.normals.assign(3 * count, 0.0);
    a.colours.assign(4 * count, 1.0f);
    // Where the exact normal has no direction the drawing falls back on the
    // grid's difference normal, so the shading stays continuous.
    bool anyDegenerate = false;
    for (const Curvatures& c : grid.samples)
        anyDegenerate |= c.degenerate;
    const std::vector<Point3> fallback
        = anyDegenerate ? SampleNormals(samples, layout) : std::vector<Point3>();
    for (int i = 0; i < layout.rows; ++i) {
        for (int j = 0; j < layout.RowLength(i); ++j) {
            const std::size_t k = static_cast<std::size_t>(i) * layout.cols + j;
            const Point3& p = samples[i][j];
            // A grid with fewer entries than the layout is tolerated: samples past its end count
            // as degenerate, and take the normal (0, 0, 1) if no fallback was built.
            const Curvatures* c = k < grid.samples.size() ? &grid.samples[k] : nullptr;
            const bool degenerate = !c || c->degenerate;
            const Point3 n
                = degenerate ? (fallback.empty() ? Point3(0, 0, 1) : fallback[k]) : c->normal;
            a.vertices[3 * k] = p.x;
            a.vertices[3 * k + 1] = p.y;
            a.vertices[3 * k + 2] = p.z;
            a.normals[3 * k] = n.x;
            a.normals[3 * k + 1] = n.y;
            a.normals[3 * k + 2] = n.z;
            if (quantity) {
                // Testing degenerate first also covers a null c, which the other branch would
                // dereference.
                const std::array<float, 3> rgb = degenerate
                    ? kDegenerateColour
                    : DivergingColour(QuantityOf(*c, *quantity), range);
                // Alpha keeps the 1 from assign: sample 5 fills entries 20 to 22 and leaves 23.
                std::copy(rgb.begin(), rgb.end(), a.colours.begin() + static_cast<long>(4 * k));
            }
        }
    }
    for (const GridFace& face : GridFaces(layout)) {
        const auto corners = face.Corners();
        // Must use the same stride as the fill above: with 10 columns, row 2, column 3 is vertex
        // 23.
        auto index = [&](int m) {
            return static_cast<GLuint>(corners[m].row * layout.cols + corners[m].col);
        };
        a.indices.insert(a.indices.end(), { index(0), index(1), index(2) });
        // The second triangle shares the diagonal from corner 0 to corner 2 and keeps the corner
        // order, so both halves wind the same way.
        if (face.CornerCount() == 4)
            a.indices.insert(a.indices.end(), { index(0), index(2), index(3) });
    }
    return a;
}

void DrawArrays(GlApi& gl, const GridArrays& a, bool colours)
{
    gl.PolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    gl.EnableClientState(GL_VERTEX_ARRAY);
    gl.EnableClientState(GL_NORMAL_ARRAY);
    // GL reads these vectors directly, tightly packed (stride 0), so a must stay alive and
    // unchanged until DrawElements returns.
    gl.VertexPointer(3, GL_DOUBLE, 0, a.vertices.data());
    gl.NormalPointer(GL_DOUBLE, 0, a.normals.data());
    if (colours) {
        gl.EnableClientState(GL_COLOR_ARRAY);
        gl.ColorPointer(4, GL_FLOAT, 0, a.colours.data());
    }
    gl.DrawElements(
        GL_TRIANGLES, static_cast<GLsizei>(a.indices.size()), GL_UNSIGNED_INT, a.indices.data());
    if (colours)
        gl.DisableClientState(GL_COLOR_ARRAY);
    gl.DisableClientState(GL_NORMAL_ARRAY);
    gl.DisableClientState(GL_VERTEX_ARRAY);
    // Later code that fills faces must set GL_FILL itself, as DrawColourBar does.
    gl.PolygonMode(GL_FRONT_AND_BACK, GL_POINT);
    // Drawing from an enabled normal array leaves the current normal undefined, so a known one is
    // set for whatever is drawn next.
    gl.Normal3d(0.0, 0.0, 1.0);
}

void DrawCurvature(GlApi& gl, const Point3* const* samples, const SampleLayout& layout,
    const DisplayOptions& options, const GridCurvatures& grid, CurvatureQuantity quantity)
{
    // One range serves the whole grid, so colours can be compared across the surface.
    const double range = ColourRange(grid, quantity, options);
    DrawArrays(gl, BuildArrays(samples, layout, grid, quantity, range), true);
}

// Seven-segment strokes of a glyph in a cell of width w and height h with
// its lower left corner at (x, y).
void Glyph(GlApi& gl, char c, double x, double y, double w, double h)
{
    // Segments a (top), b (top right), c (bottom right), d (bottom),
    // e (bottom left), f (top left), g (middle) as bits 0..6.
    int mask = 0;
    // Bit 0 is the rightmost digit: '7' is 0b0000111, segments a, b and c. '+' and '.' get further
    // strokes below; an unlisted character draws nothing, though Text still advances past it.
    switch (c) {
    case '0':
        mask = 0b0111111;
        break;
    case '1':
        mask = 0b0000110;
        break;
    case '2':
        mask = 0b1011011;
        break;
    case '3':
        mask = 0b1001111;
        break;
    case '4':
        mask = 0b1100110;
        break;
    case '5':
        mask = 0b1101101;
        break;
    case '6':
        mask = 0b1111101;
        break;
    case '7':
        mask = 0b0000111;
        break;
    case '8':
        mask = 0b1111111;
        break;
    case '9':
        mask = 0b1101111;
        break;
    case '-':
        mask = 0b1000000;
        break;
    case 'e':
        mask = 0b1111001;
        break;
    case '+':
        mask = 0b1000000;
        break;
    default:
        break;
    }
    const double m = y + h / 2;
    const double t = y + h;
    const double segments[7][4] = {
        { x, t, x + w, t },
        { x + w, t, x + w, m },
        { x + w, m, x + w, y },
        { x, y, x + w, y },
        { x, y, x, m },
        { x, m, x, t },
        { x, m, x + w, m },
    };
    // Emits pairs of endpoints only, so the caller must already be inside Begin(GL_LINES).
    for (int s = 0; s < 7; ++s) {
        if (mask & (1 << s)) {
            gl.Vertex3d(segments[s][0], segments[s][1], 0);
            gl.Vertex3d(segments[s][2], segments[s][3], 0);
        }
    }
    if (c == '+') {
        gl.Vertex3d(x + w / 2, y + h / 4, 0);
        gl.Vertex3d(x + w / 2, y + 3 * h / 4, 0);
    }
    if (c == '.') {
        gl.Vertex3d(x + w / 2 - w / 8, y, 0);
        gl.Vertex3d(x + w / 2 + w / 8, y, 0);
    }
}

// text right-aligned at x, its baseline at y.
void Text(GlApi& gl, const std::string& text, double right, double y)
{
    constexpr double kWidth = 0.022;
    constexpr double kHeight = 0.045;
    constexpr double kAdvance = 0.034;
    constexpr double kDotAdvance = 0.016;
    // The widths are summed first to find the left start: "0.5" takes 0.034 + 0.016 + 0.034 =
    // 0.084, so with right at 0.86 it starts at 0.776.
    double width = 0;
    for (char c : text)
        width += c == '.' ? kDotAdvance : kAdvance;
    double x = right - width;
    for (char c : text) {
        // Glyph centres the point in a full-width cell; moving that cell left puts the point
        // inside its narrower advance.
        Glyph(gl, c, c == '.' ? x - kAdvance / 4 : x, y, kWidth, kHeight);
        x += c == '.' ? kDotAdvance : kAdvance;
    }
}

} // namespace

std::array<float, 3> DivergingColour(double value, double range)
{
    // The negated comparison catches NaN as well as zero and negative ranges.
    if (!(range > 0) || !std::isfinite(range))
        range = 1;
    double t = value / range;
    // An infinite or overflowing quotient takes the end colour of its sign; NaN fails both
    // comparisons and becomes white. This has to precede the clamp, which would not remove NaN.
    if (!std::isfinite(t))
        t = value > 0 ? 1 : (value < 0 ? -1 : 0);
    t = std::clamp(t, -1.0, 1.0);
    const std::array<float, 3>& end = t < 0 ? kBlue : kRed;
    const float s = static_cast<float>(std::fabs(t));
    // For example, -0.5 in a range of 2 gives s = 0.25 towards blue, about (0.79, 0.81, 0.99).
    return { 1.0f + s * (end[0] - 1.0f), 1.0f + s * (end[1] - 1.0f), 1.0f + s * (end[2] - 1.0f) };
}

// The zebra also falls to the default: its bands come from the normals, not from a curvature.
std::optional<CurvatureQuantity> ColouredQuantity(SurfaceModel model)
{
    switch (model) {
    case kGaussianModel:
        return CurvatureQuantity::kGaussian;
    case kMeanModel:
        return CurvatureQuantity::kMean;
    case kCurvatureModel:
        return CurvatureQuantity::kMaxAbsolute;
    default:
        return std::nullopt;
    }
}

// DrawColourBar needs this same result for its numbers to match the colours on the surface.
double ColourRange(
    const GridCurvatures& grid, CurvatureQuantity quantity, const DisplayOptions& options)
{
    if (options.CurvatureRange > 0 && std::isfinite(options.CurvatureRange))
        return options.CurvatureRange;
    return RobustRange(grid, quantity);
}

void DrawGaussian(GlApi& gl, const Point3* const* samples, const SampleLayout& layout,
    const DisplayOptions& options, const GridCurvatures& grid)
{
    DrawCurvature(gl, samples, layout, options, grid, CurvatureQuantity::kGaussian);
}

void DrawMean(GlApi& gl, const Point3* const* samples, const SampleLayout& layout,
    const DisplayOptions& options, const GridCurvatures& grid)
{
    DrawCurvature(gl, samples, layout, options, grid, CurvatureQuantity::kMean);
}

void DrawMaxCurvature(GlApi& gl, const Point3* const* samples, const SampleLayout& layout,
    const DisplayOptions& options, const GridCurvatures& grid)
{
    DrawCurvature(gl, samples, layout, options, grid, CurvatureQuantity::kMaxAbsolute);
}

void DrawZebra(GlApi& gl, const Point3* const* samples, const SampleLayout& layout,
    const DisplayOptions&, const GridCurvatures& grid)
{
    static const std::array<unsigned char, 3 * kZebraTexels> stripes = [] {
        std::array<unsigned char, 3 * kZebraTexels> texels {};
        for (int k = 0; k < kZebraTexels; ++k) {
            // Integer division makes bands of 256 / 16 = 16 texels: 0 to 15 are white, 16 to 31
            // dark. The last band is dark, so the pattern also alternates where the texture
            // repeats.
            const bool dark = (k * 2 * kZebraStripes / kZebraTexels) % 2 == 1;
            texels[3 * k] = texels[3 * k + 1] = texels[3 * k + 2] = dark ? 0 : 255;
        }
        return texels;
    }();
    // The default minifying filter expects mipmaps; with level 0 alone the texture would be
    // incomplete and not applied.
    gl.TexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_1D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    gl.TexImage1D(
        GL_TEXTURE_1D, 0, GL_RGB, kZebraTexels, 0, GL_RGB, GL_UNSIGNED_BYTE, stripes.data());
    gl.TexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    gl.Enable(GL_TEXTURE_GEN_S);
    gl.Enable(GL_TEXTURE_1D);
    gl.Disable(GL_LIGHTING);
    gl.Color4f(1.0f, 1.0f, 1.0f, 1.0f);
    DrawArrays(gl, BuildArrays(samples, layout, grid, std::nullopt, 1), false);
    gl.Enable(GL_LIGHTING);
    gl.Disable(GL_TEXTURE_1D);
    gl.Disable(GL_TEXTURE_GEN_S);
}

std::string BarNumber(double value)
{
    // Any finite value fits and uses only characters Glyph can draw; 1234.5 becomes "1.23e+03".
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.3g", value);
    return buffer;
}

void DrawColourBar(GlApi& gl, double range)
{
    constexpr double kLeft = 0.88;
    constexpr double kRight = 0.93;
    constexpr double kBottom = -0.92;
    constexpr double kTop = -0.32;
    constexpr int kSteps = 16;
    gl.MatrixMode(GL_PROJECTION);
    gl.PushMatrix();
    gl.LoadIdentity();
    gl.MatrixMode(GL_MODELVIEW);
    gl.PushMatrix();
    gl.LoadIdentity();
    gl.Disable(GL_LIGHTING);
    gl.Disable(GL_DEPTH_TEST);
    gl.PolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    gl.Begin(GL_QUAD_STRIP);
    for (int k = 0; k <= kSteps; ++k) {
        // An even kSteps puts a pair of vertices exactly at t = 0, here k = 8, so the bar has a
        // true white middle.
        const double t = -1 + 2.0 * k / kSteps;
        const std::array<float, 3> c = DivergingColour(t, 1);
        gl.Color4f(c[0], c[1], c[2], 1.0f);
        const double y = kBottom + (kTop - kBottom) * k / kSteps;
        gl.Vertex3d(kLeft, y, 0);
        gl.Vertex3d(kRight, y, 0);
    }
    gl.End();
    gl.PolygonMode(GL_FRONT_AND_BACK, GL_POINT);
    gl.Color4f(1.0f, 1.0f, 1.0f, 1.0f);
    gl.Begin(GL_LINES);
    const double textRight = kLeft - 0.02;
    // The offsets follow from the text height of 0.045 in Text: the top label ends level with the
    // bar and the middle one is lowered by half. Change them together.
    Text(gl, BarNumber(range), textRight, kTop - 0.045);
    Text(gl, "0", textRight, (kTop + kBottom) / 2 - 0.0225);
    Text(gl, BarNumber(-range), textRight, kBottom);
    gl.End();
    gl.Enable(GL_DEPTH_TEST);
    gl.Enable(GL_LIGHTING);
    // PopMatrix acts on the current mode's stack, so each mode is selected before its pop;
    // GL_MODELVIEW is left current.
    gl.MatrixMode(GL_PROJECTION);
    gl.PopMatrix();
    gl.MatrixMode(GL_MODELVIEW);
    gl.PopMatrix();
}

void DrawJointLines(GlApi& gl, const std::vector<std::vector<Point3>>& lines)
{
    if (lines.empty())
        return;
    gl.Disable(GL_LIGHTING);
    gl.LineWidth(2.0f);
    gl.Color4f(1.0f, 0.0f, 1.0f, 1.0f);
    gl.Begin(GL_LINES);
    for (const std::vector<Point3>& line : lines) {
        // GL_LINES needs separate pairs, so inner points are sent twice: 4 points give 3 segments.
        // Writing k + 1 < size avoids unsigned wrap on an empty line.
        for (std::size_t k = 0; k + 1 < line.size(); ++k) {
            gl.Vertex3d(line[k].x, line[k].y, line[k].z);
            gl.Vertex3d(line[k + 1].x, line[k + 1].y, line[k + 1].z);
        }
    }
    gl.End();
    gl.LineWidth(1.0f);
    gl.Enable(GL_LIGHTING);
}

} // namespace surfaces
