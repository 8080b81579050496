/*
 * Logs each GL call by name with its arguments, and keeps just enough GL state to tell what was
 * drawn and under which matrices. Matrix calls update the current model-view or projection matrix
 * as they arrive. Immediate-mode geometry stays in the log and is rebuilt on demand by
 * Primitives(), whereas array draws copy their vertices at the call, since the caller's memory may
 * change afterwards. DrawArrays results are merged into Primitives() in call order; DrawElements
 * results go to ArrayDraws alone.
 */
#include "support/recording_gl.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <utility>

namespace surfaces {

namespace {

// Element (row, column) of a column-major 4 x 4 matrix.
double& At(RecordingGl::Matrix& m, int row, int column)
{
    // Translation sits in column 3, so its x, y and z are elements 12, 13 and 14, the layout
    // glLoadMatrixd and glGetDoublev use.
    return m[column * 4 + row];
}
double At(const RecordingGl::Matrix& m, int row, int column)
{
    return m[column * 4 + row];
}

} // namespace

RecordingGl::Matrix RecordingGl::Identity()
{
    Matrix m {};
    for (int i = 0; i < 4; ++i)
        At(m, i, i) = 1.0;
    return m;
}

void RecordingGl::Record(std::string name, std::vector<double> args)
{
    Calls.push_back({ std::move(name), std::move(args) });
}

// Names are those passed to Record, without the gl prefix: "Begin", not "glBegin".
int RecordingGl::CountCalls(std::string_view name) const
{
    return static_cast<int>(
        std::count_if(Calls.begin(), Calls.end(), [&](const GlCall& c) { return c.name == name; }));
}

std::vector<std::string> RecordingGl::CallNames() const
{
    std::vector<std::string> names;
    names.reserve(Calls.size());
    for (const GlCall& call : Calls)
        names.push_back(call.name);
    return names;
}

// Replays the log from the start, carrying the current normal and whether a Begin is open. Each
// query rebuilds the whole list, so it reflects the calls made so far.
std::vector<RecordingGl::Primitive> RecordingGl::Primitives() const
{
    std::vector<Primitive> primitives;
    bool inside = false;
    // GL's initial current normal. A normal stays in force across End, so one set before Begin
    // still applies to the vertices inside.
    Vertex normal { 0.0, 0.0, 1.0 };
    std::size_t arrays = 0;
    for (const GlCall& call : Calls) {
        if (call.name == "Begin") {
            primitives.push_back({ static_cast<GLenum>(call.args[0]), {}, {} });
            inside = true;
        } else if (call.name == "End") {
            inside = false;
        } else if (call.name == "Normal3d") {
            normal = { call.args[0], call.args[1], call.args[2] };
        } else if (call.name == "Vertex3d" && inside) {
            primitives.back().vertices.push_back({ call.args[0], call.args[1], call.args[2] });
            primitives.back().normals.push_back(normal);
        } else if (call.name == "DrawArrays" && arrays < drawnArrays_.size()) {
            // The n-th DrawArrays in the log belongs to the n-th entry of drawnArrays_, so the two
            // lists must stay in step: dropping entries from one alone would pair calls with the
            // wrong geometry. The entry is copied, which keeps the stored NaN marks for the next
            // replay.
            Primitive drawn = drawnArrays_[arrays++];
            for (Vertex& n : drawn.normals)
                if (std::isnan(n[0]))
                    n = normal;
            primitives.push_back(std::move(drawn));
        }
    }
    return primitives;
}

// Counts immediate-mode and DrawArrays vertices; indexed draws are not part of Primitives().
int RecordingGl::CountVertices(GLenum mode) const
{
    int count = 0;
    for (const Primitive& primitive : Primitives())
        if (primitive.mode == mode)
            count += static_cast<int>(primitive.vertices.size());
    return count;
}

std::vector<RecordingGl::Segment> RecordingGl::Segments() const
{
    std::vector<Segment> segments;
    for (const Primitive& primitive : Primitives()) {
        if (primitive.mode != GL_LINES)
            continue;
        // Vertices pair up as 0-1, 2-3 and so on; an odd last one is dropped, so 5 vertices give 2
        // segments. Writing the test as i + 1 < size also keeps an empty list from wrapping round,
        // as size - 1 would.
        for (std::size_t i = 0; i + 1 < primitive.vertices.size(); i += 2)
            segments.push_back({ primitive.vertices[i], primitive.vertices[i + 1] });
    }
    return segments;
}

RecordingGl::Matrix& RecordingGl::Current()
{
    // A mode other than GL_PROJECTION selects the model-view matrix.
    return matrixMode_ == GL_PROJECTION ? projection_ : modelView_;
}

void RecordingGl::MultiplyCurrent(const Matrix& factor)
{
    // The left factor has to be a copy, because product refers to the same matrix and is
    // overwritten element by element. The new factor goes on the right, as in GL, so the
    // transformation issued last acts on a vertex first.
    const Matrix left = Current();
    Matrix& product = Current();
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k)
                sum += At(left, row, k) * At(factor, k, column);
            At(product, row, column) = sum;
        }
}

void RecordingGl::Clear(GLbitfield mask)
{
    Record("Clear", { double(mask) });
}

void RecordingGl::ClearColor(GLfloat r, GLfloat g, GLfloat b, GLfloat a)
{
    Record("ClearColor", { r, g, b, a });
}

void RecordingGl::ClearDepth(GLdouble depth)
{
    Record("ClearDepth", { depth });
}
void RecordingGl::DepthFunc(GLenum func)
{
    Record("DepthFunc", { double(func) });
}
void RecordingGl::Enable(GLenum cap)
{
    Record("Enable", { double(cap) });
}
void RecordingGl::Disable(GLenum cap)
{
    Record("Disable", { double(cap) });
}

void RecordingGl::Hint(GLenum target, GLenum mode)
{
    Record("Hint", { double(target), double(mode) });
}

void RecordingGl::ShadeModel(GLenum mode)
{
    Record("ShadeModel", { double(mode) });
}

void RecordingGl::PolygonMode(GLenum face, GLenum mode)
{
    Record("PolygonMode", { double(face), double(mode) });
}

void RecordingGl::BlendFunc(GLenum sfactor, GLenum dfactor)
{
    Record("BlendFunc", { double(sfactor), double(dfactor) });
}

void RecordingGl::LineStipple(GLint factor, GLushort pattern)
{
    Record("LineStipple", { double(factor), double(pattern) });
}

void RecordingGl::LightModelf(GLenum pname, GLfloat param)
{
    Record("LightModelf", { double(pname), param });
}

void RecordingGl::Lightfv(GLenum light, GLenum pname, const GLfloat* params)
{
    // Four floats are read whatever pname is, so params must point to at least four.
    Record("Lightfv", { double(light), double(pname), params[0], params[1], params[2], params[3] });
}

void RecordingGl::Color4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a)
{
    Record("Color4f", { r, g, b, a });
}

void RecordingGl::Begin(GLenum mode)
{
    Record("Begin", { double(mode) });
}
void RecordingGl::Vertex3d(GLdouble x, GLdouble y, GLdouble z)
{
    Record("Vertex3d", { x, y, z });
}
void RecordingGl::Normal3d(GLdouble nx, GLdouble ny, GLdouble nz)
{
    Record("Normal3d", { nx, ny, nz });
}
void RecordingGl::End()
{
    Record("End", {});
}
RecordingGl::Vertex RecordingGl::ClientArray::At(GLint index) const
{
    // A stride of 0 means tightly packed triples, as in GL: 12 bytes apart for floats, 24 for
    // doubles, so float vertex 2 starts at byte 24. Three components are read in either case, and
    // a type other than GL_DOUBLE is read as float.
    const std::size_t size = type == GL_DOUBLE ? sizeof(GLdouble) : sizeof(GLfloat);
    const std::size_t step = stride != 0 ? static_cast<std::size_t>(stride) : 3 * size;
    const auto* bytes = static_cast<const unsigned char*>(pointer) + step * index;
    Vertex v {};
    for (int k = 0; k < 3; ++k)
        v[k] = type == GL_DOUBLE ? reinterpret_cast<const GLdouble*>(bytes)[k]
                                 : reinterpret_cast<const GLfloat*>(bytes)[k];
    return v;
}

void RecordingGl::EnableClientState(GLenum array)
{
    Record("EnableClientState", { double(array) });
    // Colours have a flag of their own because only DrawElements reads them. An array that is
    // neither colour nor normal is taken as the vertex array.
    if (array == GL_COLOR_ARRAY)
        colourArrayEnabled_ = true;
    else
        (array == GL_NORMAL_ARRAY ? normalArray_ : vertexArray_).enabled = true;
}

void RecordingGl::DisableClientState(GLenum array)
{
    Record("DisableClientState", { double(array) });
    if (array == GL_COLOR_ARRAY)
        colourArrayEnabled_ = false;
    else
        (array == GL_NORMAL_ARRAY ? normalArray_ : vertexArray_).enabled = false;
}

void RecordingGl::VertexPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer)
{
    Record("VertexPointer", { double(size), double(type), double(stride) });
    // The enabled flag is carried over, since GL lets the pointer and the enable come in either
    // order. Only the address is kept; the data is read at the draw call and must still be alive
    // then.
    vertexArray_ = { vertexArray_.enabled, type, stride, pointer };
}

void RecordingGl::NormalPointer(GLenum type, GLsizei stride, const GLvoid* pointer)
{
    Record("NormalPointer", { double(type), double(stride) });
    normalArray_ = { normalArray_.enabled, type, stride, pointer };
}

// Without the normal array a vertex takes the current normal, which
// Primitives() knows from the calls before: marked NaN here.
void RecordingGl::DrawArrays(GLenum mode, GLint first, GLsizei count)
{
    Record("DrawArrays", { double(mode), double(first), double(count) });
    Primitive drawn { mode, {}, {} };
    const double none = std::numeric_limits<double>::quiet_NaN();
    for (GLint k = first; vertexArray_.enabled && k < first + count; ++k) {
        drawn.vertices.push_back(vertexArray_.At(k));
        drawn.normals.push_back(
            normalArray_.enabled ? normalArray_.At(k) : Vertex { none, none, none });
    }
    // Stored even when the vertex array is off and the primitive is empty, so that the entries
    // keep matching the logged DrawArrays calls one to one.
    drawnArrays_.push_back(std::move(drawn));
}

void RecordingGl::PointSize(GLfloat size)
{
    Record("PointSize", { size });
}

void RecordingGl::MatrixMode(GLenum mode)
{
    Record("MatrixMode", { double(mode) });
    matrixMode_ = mode;
}

void RecordingGl::LoadIdentity()
{
    Record("LoadIdentity", {});
    Current() = Identity();
}

void RecordingGl::LoadMatrixd(const GLdouble* m)
{
    Record("LoadMatrixd", std::vector<double>(m, m + 16));
    std::copy(m, m + 16, Current().begin());
}

void RecordingGl::Translatef(GLfloat x, GLfloat y, GLfloat z)
{
    Record("Translatef", { x, y, z });
    Matrix t = Identity();
    At(t, 0, 3) = x;
    At(t, 1, 3) = y;
    At(t, 2, 3) = z;
    MultiplyCurrent(t);
}

// The rotation matrix of glRotate about the normalised axis.
void RecordingGl::Rotated(GLdouble angle, GLdouble x, GLdouble y, GLdouble z)
{
    Record("Rotated", { angle, x, y, z });
    const double length = std::sqrt(x * x + y * y + z * z);
    // A zero axis has no direction to normalise; the call stays in the log but the matrix is left
    // as it was.
    if (length == 0.0)
        return;
    x /= length;
    y /= length;
    z /= length;
    const double radians = angle * std::numbers::pi / 180.0;
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    // With the unit axis z and an angle of 90, c is about 0 and s is 1, so element (1, 0) becomes
    // 1 and the x axis turns onto the y axis: counter-clockwise for positive angles.
    const double d = 1.0 - c;
    Matrix r = Identity();
    At(r, 0, 0) = x * x * d + c;
    At(r, 0, 1) = x * y * d - z * s;
    At(r, 0, 2) = x * z * d + y * s;
    At(r, 1, 0) = y * x * d + z * s;
    At(r, 1, 1) = y * y * d + c;
    At(r, 1, 2) = y * z * d - x * s;
    At(r, 2, 0) = x * z * d - y * s;
    At(r, 2, 1) = y * z * d + x * s;
    At(r, 2, 2) = z * z * d + c;
    MultiplyCurrent(r);
}

void RecordingGl::Scaled(GLdouble x, GLdouble y, GLdouble z)
{
    Record("Scaled", { x, y, z });
    Matrix s = Identity();
    At(s, 0, 0) = x;
    At(s, 1, 1) = y;
    At(s, 2, 2) = z;
    MultiplyCurrent(s);
}

void RecordingGl::Viewport(GLint x, GLint y, GLsizei width, GLsizei height)
{
    Record("Viewport", { double(x), double(y), double(width), double(height) });
}

void RecordingGl::GetDoublev(GLenum pname, GLdouble* params)
{
    Record("GetDoublev", { double(pname) });
    // For another pname nothing is written, and params keeps what the caller put there.
    if (pname == GL_MODELVIEW_MATRIX)
        std::copy(modelView_.begin(), modelView_.end(), params);
    else if (pname == GL_PROJECTION_MATRIX)
        std::copy(projection_.begin(), projection_.end(), params);
}

// gluPerspective as GLU computes it.
void RecordingGl::Perspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar)
{
    Record("Perspective", { fovy, aspect, zNear, zFar });
    const double radians = fovy / 2 * std::numbers::pi / 180;
    const double deltaZ = zFar - zNear;
    const double sine = std::sin(radians);
    // Each of these would lead to a division by zero below, so the current matrix is left
    // unchanged.
    if (deltaZ == 0 || sine == 0 || aspect == 0)
        return;
    const double cotangent = std::cos(radians) / sine;
    Matrix p = Identity();
    At(p, 0, 0) = cotangent / aspect;
    At(p, 1, 1) = cotangent;
    At(p, 2, 2) = -(zFar + zNear) / deltaZ;
    // Puts -z into w, so the later divide shrinks distant points. With zNear 1 and zFar 3 the
    // depth row is -2 and -3: z = -1 gives -1 / 1 = -1 and z = -3 gives 3 / 3 = 1.
    At(p, 3, 2) = -1;
    At(p, 2, 3) = -2 * zNear * zFar / deltaZ;
    At(p, 3, 3) = 0;
    MultiplyCurrent(p);
}

void RecordingGl::PushMatrix()
{
    Record("PushMatrix", {});
    (matrixMode_ == GL_PROJECTION ? projectionStack_ : modelViewStack_).push_back(Current());
}

void RecordingGl::PopMatrix()
{
    Record("PopMatrix", {});
    // Each mode has its own stack, so a pop restores the matrix pushed under the same mode.
    // Popping an empty stack changes nothing but the log.
    std::vector<Matrix>& stack = matrixMode_ == GL_PROJECTION ? projectionStack_ : modelViewStack_;
    if (!stack.empty()) {
        Current() = stack.back();
        stack.pop_back();
    }
}

void RecordingGl::LineWidth(GLfloat width)
{
    Record("LineWidth", { width });
}

void RecordingGl::ColorPointer(GLint size, GLenum type, GLsizei stride, const void* pointer)
{
    Record("ColorPointer", { double(size), double(type), double(stride) });
    colours_ = pointer;
}

void RecordingGl::DrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices)
{
    Record("DrawElements", { double(mode), double(count), double(type) });
    ArrayDraw draw;
    draw.mode = mode;
    // Indices are read as GLuint from client memory, so callers must pass that type whatever the
    // logged type says.
    const auto* index = static_cast<const GLuint*>(indices);
    for (GLsizei k = 0; k < count; ++k) {
        const GLint i = static_cast<GLint>(index[k]);
        // Each enabled array fills its own list, so a disabled one leaves its list empty instead
        // of the NaN marks DrawArrays uses.
        if (vertexArray_.enabled && vertexArray_.pointer)
            draw.vertices.push_back(vertexArray_.At(i));
        if (normalArray_.enabled && normalArray_.pointer)
            draw.normals.push_back(normalArray_.At(i));
        if (colourArrayEnabled_ && colours_) {
            // Colours are taken as packed groups of four floats: index 3 starts at float 12. The
            // stride given to ColorPointer is logged but plays no part here.
            const auto* c = static_cast<const float*>(colours_) + 4 * i;
            draw.colours.push_back({ c[0], c[1], c[2], c[3] });
        }
    }
    ArrayDraws.push_back(std::move(draw));
}

void RecordingGl::TexGeni(GLenum coord, GLenum pname, GLint param)
{
    Record("TexGeni", { double(coord), double(pname), double(param) });
}

void RecordingGl::TexParameteri(GLenum target, GLenum pname, GLint param)
{
    Record("TexParameteri", { double(target), double(pname), double(param) });
}

void RecordingGl::TexImage1D(GLenum target, GLint level, GLint internalFormat, GLsizei width,
    GLint border, GLenum format, GLenum type, const void* pixels)
{
    Record("TexImage1D",
        { double(target), double(level), double(internalFormat), double(width), double(border),
            double(format), double(type) });
    // Copies three bytes per texel, so 256 texels need 768 readable bytes at pixels. Each upload
    // replaces the previous one, whatever its level.
    const auto* bytes = static_cast<const unsigned char*>(pixels);
    Texture1D.assign(bytes, bytes + 3 * static_cast<std::size_t>(width));
}

} // namespace surfaces
