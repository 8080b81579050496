#pragma once

#include <GL/gl.h>

namespace surfaces {

// The OpenGL calls the viewer makes, and nothing else. SystemGl forwards them
// to libGL/libGLU; RecordingGl keeps them for tests. Each method is named
// after its GL function without the gl/glu prefix.
class GlApi {
public:
    virtual ~GlApi() = default;

    virtual void Clear(GLbitfield mask) = 0;
    virtual void ClearColor(GLfloat r, GLfloat g, GLfloat b, GLfloat a) = 0;
    virtual void ClearDepth(GLdouble depth) = 0;
    virtual void DepthFunc(GLenum func) = 0;
    virtual void Enable(GLenum cap) = 0;
    virtual void Disable(GLenum cap) = 0;
    virtual void Hint(GLenum target, GLenum mode) = 0;
    virtual void ShadeModel(GLenum mode) = 0;
    virtual void PolygonMode(GLenum face, GLenum mode) = 0;
    virtual void BlendFunc(GLenum sfactor, GLenum dfactor) = 0;
    virtual void LineStipple(GLint factor, GLushort pattern) = 0;
    virtual void LightModelf(GLenum pname, GLfloat param) = 0;
    virtual void Lightfv(GLenum light, GLenum pname, const GLfloat* params) = 0;
    virtual void Color4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a) = 0;
    virtual void Begin(GLenum mode) = 0;
    virtual void Vertex3d(GLdouble x, GLdouble y, GLdouble z) = 0;
    virtual void Normal3d(GLdouble nx, GLdouble ny, GLdouble nz) = 0;
    virtual void End() = 0;
    // Vertex arrays (GL 1.1): the arrays of the enabled client states give
    // each vertex of DrawArrays its attributes. The pointers are read by
    // the draw call, not kept beyond it.
    virtual void EnableClientState(GLenum array) = 0;
    virtual void DisableClientState(GLenum array) = 0;
    virtual void VertexPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer) = 0;
    virtual void NormalPointer(GLenum type, GLsizei stride, const GLvoid* pointer) = 0;
    virtual void DrawArrays(GLenum mode, GLint first, GLsizei count) = 0;
    virtual void PointSize(GLfloat size) = 0;
    virtual void MatrixMode(GLenum mode) = 0;
    virtual void LoadIdentity() = 0;
    // Replaces the current matrix with m, sixteen doubles in column-major order.
    virtual void LoadMatrixd(const GLdouble* m) = 0;
    virtual void Translatef(GLfloat x, GLfloat y, GLfloat z) = 0;
    virtual void Rotated(GLdouble angle, GLdouble x, GLdouble y, GLdouble z) = 0;
    virtual void Scaled(GLdouble x, GLdouble y, GLdouble z) = 0;
    virtual void Viewport(GLint x, GLint y, GLsizei width, GLsizei height) = 0;
    // glGetDoublev; the viewer only asks for GL_MODELVIEW_MATRIX.
    virtual void GetDoublev(GLenum pname, GLdouble* params) = 0;
    // gluPerspective.
    virtual void Perspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar) = 0;

    // Matrix stack, line width, the colour array and indexed drawing, and
    // the 1D texture with generated coordinates of the analysis models.
    virtual void PushMatrix() = 0;
    virtual void PopMatrix() = 0;
    virtual void LineWidth(GLfloat width) = 0;
    virtual void ColorPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) = 0;
    virtual void DrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) = 0;
    virtual void TexGeni(GLenum coord, GLenum pname, GLint param) = 0;
    virtual void TexParameteri(GLenum target, GLenum pname, GLint param) = 0;
    virtual void TexImage1D(GLenum target, GLint level, GLint internalFormat, GLsizei width,
        GLint border, GLenum format, GLenum type, const void* pixels)
        = 0;
};

} // namespace surfaces
