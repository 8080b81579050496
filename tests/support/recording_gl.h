#pragma once

#include "render/gl_api.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace surfaces {

// One recorded GL call: the method name (as in GlApi) and its arguments
// widened to double, enums and integers included. Lightfv records its four
// parameter values after the light and the parameter name; LoadMatrixd its
// sixteen values.
struct GlCall {
    std::string name;
    std::vector<double> args;
};

// A GlApi that draws nothing and keeps every call, for tests. It also keeps
// the model-view and projection matrices as GL would (column-major, each
// transformation multiplied on the right), so GetDoublev(GL_MODELVIEW_MATRIX)
// answers like a real context. The matrices are kept in double precision.
class RecordingGl : public GlApi {
public:
    using Vertex = std::array<double, 3>;
    using Matrix = std::array<double, 16>;

    // The vertices between one Begin(mode) and its End, or those of one
    // DrawArrays(mode, ...); normals[k] is the normal vertex k was given (the
    // current normal in immediate mode, GL's default (0, 0, 1) until one is
    // set, or the entry of the normal array).
    struct Primitive {
        GLenum mode = 0;
        std::vector<Vertex> vertices;
        std::vector<Vertex> normals {};
    };
    // Two consecutive vertices of a GL_LINES primitive.
    struct Segment {
        Vertex from;
        Vertex to;
    };

    static Matrix Identity();

    std::vector<GlCall> Calls;

    // What one DrawElements drew from the arrays enabled at that moment:
    // for each index in order its vertex, and its normal and colour when
    // those arrays were enabled (GL_DOUBLE vertices and normals, GL_FLOAT
    // RGBA colours, GL_UNSIGNED_INT indices: the types the viewer uses).
    struct ArrayDraw {
        GLenum mode = 0;
        std::vector<Vertex> vertices;
        std::vector<Vertex> normals;
        std::vector<std::array<double, 4>> colours;
    };
    std::vector<ArrayDraw> ArrayDraws;

    // Forgets the calls; the matrices and the client arrays stay as they are.
    void Reset()
    {
        Calls.clear();
        ArrayDraws.clear();
        drawnArrays_.clear();
    }

    int CountCalls(std::string_view name) const;
    // The names of the calls in order.
    std::vector<std::string> CallNames() const;
    std::vector<Primitive> Primitives() const;
    // Vertices inside Begin(mode)/End blocks, over all such blocks.
    int CountVertices(GLenum mode) const;
    std::vector<Segment> Segments() const;

    const Matrix& ModelView() const { return modelView_; }
    const Matrix& Projection() const { return projection_; }
    GLenum CurrentMatrixMode() const { return matrixMode_; }

    void Clear(GLbitfield mask) override;
    void ClearColor(GLfloat r, GLfloat g, GLfloat b, GLfloat a) override;
    void ClearDepth(GLdouble depth) override;
    void DepthFunc(GLenum func) override;
    void Enable(GLenum cap) override;
    void Disable(GLenum cap) override;
    void Hint(GLenum target, GLenum mode) override;
    void ShadeModel(GLenum mode) override;
    void PolygonMode(GLenum face, GLenum mode) override;
    void BlendFunc(GLenum sfactor, GLenum dfactor) override;
    void LineStipple(GLint factor, GLushort pattern) override;
    void LightModelf(GLenum pname, GLfloat param) override;
    void Lightfv(GLenum light, GLenum pname, const GLfloat* params) override;
    void Color4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a) override;
    void Begin(GLenum mode) override;
    void Vertex3d(GLdouble x, GLdouble y, GLdouble z) override;
    void Normal3d(GLdouble nx, GLdouble ny, GLdouble nz) override;
    void End() override;
    void EnableClientState(GLenum array) override;
    void DisableClientState(GLenum array) override;
    void VertexPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer) override;
    void NormalPointer(GLenum type, GLsizei stride, const GLvoid* pointer) override;
    void DrawArrays(GLenum mode, GLint first, GLsizei count) override;
    void PointSize(GLfloat size) override;
    void MatrixMode(GLenum mode) override;
    void LoadIdentity() override;
    void LoadMatrixd(const GLdouble* m) override;
    void Translatef(GLfloat x, GLfloat y, GLfloat z) override;
    void Rotated(GLdouble angle, GLdouble x, GLdouble y, GLdouble z) override;
    void Scaled(GLdouble x, GLdouble y, GLdouble z) override;
    void Viewport(GLint x, GLint y, GLsizei width, GLsizei height) override;
    void GetDoublev(GLenum pname, GLdouble* params) override;
    void Perspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar) override;
    void PushMatrix() override;
    void PopMatrix() override;
    void LineWidth(GLfloat width) override;
    void ColorPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) override;
    void DrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) override;
    void TexGeni(GLenum coord, GLenum pname, GLint param) override;
    void TexParameteri(GLenum target, GLenum pname, GLint param) override;
    void TexImage1D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLint border,
        GLenum format, GLenum type, const void* pixels) override;

    // The texels of the last TexImage1D (RGB bytes).
    std::vector<unsigned char> Texture1D;

private:
    void Record(std::string name, std::vector<double> args);
    Matrix& Current();
    // Current() = Current() * factor.
    void MultiplyCurrent(const Matrix& factor);

    // The array of the vertex or normal client state: the pointer given and
    // whether the state is enabled. Only three floats or doubles a vertex,
    // tightly packed or with a stride, are read.
    struct ClientArray {
        bool enabled = false;
        GLenum type = GL_FLOAT;
        GLsizei stride = 0;
        const GLvoid* pointer = nullptr;
        Vertex At(GLint index) const;
    };
    ClientArray vertexArray_;
    ClientArray normalArray_;
    // The vertices and normals each DrawArrays call read, copied when it was
    // made (the arrays may be gone since), in call order.
    std::vector<Primitive> drawnArrays_;

    GLenum matrixMode_ = GL_MODELVIEW;
    Matrix modelView_ = Identity();
    Matrix projection_ = Identity();
    std::vector<Matrix> modelViewStack_;
    std::vector<Matrix> projectionStack_;
    // The colour array: four floats a vertex, tightly packed.
    bool colourArrayEnabled_ = false;
    const GLvoid* colours_ = nullptr;
};

} // namespace surfaces
