/*
 * Implements GlApi on the system's OpenGL, with one flag as its whole state. The code that manages
 * the context sets the flag, and each override reads it before touching GL. A dropped call is not
 * queued or replayed, so GL state set up while the flag was false has to be set again once it is
 * true.
 */
#pragma once

#include "render/gl_api.h"

namespace surfaces {

// Forwards every call to the system's libGL/libGLU. Calling GL with no
// current context can crash the system's dispatch library, so every call is
// a no-op until SetContextCurrent(true) and after SetContextCurrent(false).
class SystemGl : public GlApi {
public:
    // Records the caller's word and makes no context current itself. Pass true after the context
    // has become current on the thread that draws, and false before it is released, since a stale
    // true lets calls through to GL without a context.
    void SetContextCurrent(bool current) { current_ = current; }
    // Returns the recorded flag without asking GL or the window system.
    bool ContextCurrent() const { return current_; }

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
    // The array must outlive the draw calls that use it, not just this call.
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

private:
    // Starts false, so an object built before the context exists already drops its calls.
    bool current_ = false;
};

} // namespace surfaces
