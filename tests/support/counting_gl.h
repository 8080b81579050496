/*
 * Implements the GlApi interface with calls that do nothing but add one to a shared counter, so a
 * benchmark can run the drawing code without a GL context. Apart from the counter no state is
 * kept: matrix, array and enable calls leave no trace, and a later call behaves the same whatever
 * came before. The one query, GetDoublev, therefore gives a fixed answer rather than one that
 * follows the matrix calls.
 */
#pragma once

#include "render/gl_api.h"

namespace surfaces {

// A GlApi that draws nothing and keeps no calls, only their number. It
// measures what the drawing code itself costs (the calls are virtual, so none
// is left out), without the per-call storage of RecordingGl.
class CountingGl : public GlApi {
public:
    // Nothing here resets the count, so the cost of one frame is the difference between the values
    // before and after it, or the value after setting it to 0.
    long Calls = 0;

    void Clear(GLbitfield) override { ++Calls; }
    void ClearColor(GLfloat, GLfloat, GLfloat, GLfloat) override { ++Calls; }
    void ClearDepth(GLdouble) override { ++Calls; }
    void DepthFunc(GLenum) override { ++Calls; }
    void Enable(GLenum) override { ++Calls; }
    void Disable(GLenum) override { ++Calls; }
    void Hint(GLenum, GLenum) override { ++Calls; }
    void ShadeModel(GLenum) override { ++Calls; }
    void PolygonMode(GLenum, GLenum) override { ++Calls; }
    void BlendFunc(GLenum, GLenum) override { ++Calls; }
    void LineStipple(GLint, GLushort) override { ++Calls; }
    void LightModelf(GLenum, GLfloat) override { ++Calls; }
    // The values behind the pointer are not read, here or in the array and texture calls below.
    void Lightfv(GLenum, GLenum, const GLfloat*) override { ++Calls; }
    void Color4f(GLfloat, GLfloat, GLfloat, GLfloat) override { ++Calls; }
    void Begin(GLenum) override { ++Calls; }
    void Vertex3d(GLdouble, GLdouble, GLdouble) override { ++Calls; }
    void PushMatrix() override { ++Calls; }
    void PopMatrix() override { ++Calls; }
    void LineWidth(GLfloat) override { ++Calls; }
    void ColorPointer(GLint, GLenum, GLsizei, const void*) override { ++Calls; }
    void DrawElements(GLenum, GLsizei, GLenum, const void*) override { ++Calls; }
    void TexGeni(GLenum, GLenum, GLint) override { ++Calls; }
    void TexParameteri(GLenum, GLenum, GLint) override { ++Calls; }
    void TexImage1D(GLenum, GLint, GLint, GLsizei, GLint, GLenum, GLenum, const void*) override
    {
        ++Calls;
    }
    void Normal3d(GLdouble, GLdouble, GLdouble) override { ++Calls; }
    void End() override { ++Calls; }
    void EnableClientState(GLenum) override { ++Calls; }
    void DisableClientState(GLenum) override { ++Calls; }
    void VertexPointer(GLint, GLenum, GLsizei, const GLvoid*) override { ++Calls; }
    void NormalPointer(GLenum, GLsizei, const GLvoid*) override { ++Calls; }
    void DrawArrays(GLenum, GLint, GLsizei) override { ++Calls; }
    void PointSize(GLfloat) override { ++Calls; }
    void MatrixMode(GLenum) override { ++Calls; }
    void LoadIdentity() override { ++Calls; }
    void LoadMatrixd(const GLdouble*) override { ++Calls; }
    void Translatef(GLfloat, GLfloat, GLfloat) override { ++Calls; }
    void Rotated(GLdouble, GLdouble, GLdouble, GLdouble) override { ++Calls; }
    void Scaled(GLdouble, GLdouble, GLdouble) override { ++Calls; }
    void Viewport(GLint, GLint, GLsizei, GLsizei) override { ++Calls; }
    // Answers the identity, as the model-view of an unrotated view would be
    // without its translation.
    void GetDoublev(GLenum, GLdouble* params) override
    {
        // Index k steps through the diagonal of a 4 x 4 matrix at 0, 5, 10 and 15, which is the
        // same in row and column order. All 16 elements are written whichever matrix is asked for,
        // so params needs room for 16 doubles.
        ++Calls;
        for (int k = 0; k < 16; ++k)
            params[k] = k % 5 == 0 ? 1 : 0;
    }
    void Perspective(GLdouble, GLdouble, GLdouble, GLdouble) override { ++Calls; }
};

} // namespace surfaces
