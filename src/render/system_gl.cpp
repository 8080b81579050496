/*
 * Hands each GlApi call, arguments unchanged, to the gl function of the same name, or to the glu
 * one for Perspective, once current_ has been tested. The object mirrors no GL state: matrices,
 * enabled arrays and colours live in the context, so a call's effect depends on the calls before
 * it. Errors are not queried here and stay pending in the context.
 */
#include "render/system_gl.h"

#include <GL/glu.h>

namespace surfaces {

// Every call is dropped while no context is current: the system's GL dispatch
// library may crash on a call without one.

void SystemGl::Clear(GLbitfield mask)
{
    if (current_)
        glClear(mask);
}

void SystemGl::ClearColor(GLfloat r, GLfloat g, GLfloat b, GLfloat a)
{
    if (current_)
        glClearColor(r, g, b, a);
}

void SystemGl::ClearDepth(GLdouble depth)
{
    if (current_)
        glClearDepth(depth);
}

void SystemGl::DepthFunc(GLenum func)
{
    if (current_)
        glDepthFunc(func);
}

void SystemGl::Enable(GLenum cap)
{
    if (current_)
        glEnable(cap);
}

void SystemGl::Disable(GLenum cap)
{
    if (current_)
        glDisable(cap);
}

void SystemGl::Hint(GLenum target, GLenum mode)
{
    if (current_)
        glHint(target, mode);
}

void SystemGl::ShadeModel(GLenum mode)
{
    if (current_)
        glShadeModel(mode);
}

void SystemGl::PolygonMode(GLenum face, GLenum mode)
{
    if (current_)
        glPolygonMode(face, mode);
}

void SystemGl::BlendFunc(GLenum sfactor, GLenum dfactor)
{
    if (current_)
        glBlendFunc(sfactor, dfactor);
}

void SystemGl::LineStipple(GLint factor, GLushort pattern)
{
    if (current_)
        glLineStipple(factor, pattern);
}

void SystemGl::LightModelf(GLenum pname, GLfloat param)
{
    if (current_)
        glLightModelf(pname, param);
}

// GL transforms a GL_POSITION by the modelview matrix in force at this call, so that matrix has to
// be set first.
void SystemGl::Lightfv(GLenum light, GLenum pname, const GLfloat* params)
{
    if (current_)
        glLightfv(light, pname, params);
}

void SystemGl::Color4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a)
{
    if (current_)
        glColor4f(r, g, b, a);
}

// Begin and End test the flag separately, so it must not change between them: a Begin passed on
// whose End is dropped would leave the context inside the primitive, where most GL calls are
// errors.
void SystemGl::Begin(GLenum mode)
{
    if (current_)
        glBegin(mode);
}

void SystemGl::Vertex3d(GLdouble x, GLdouble y, GLdouble z)
{
    if (current_)
        glVertex3d(x, y, z);
}

void SystemGl::Normal3d(GLdouble nx, GLdouble ny, GLdouble nz)
{
    if (current_)
        glNormal3d(nx, ny, nz);
}

void SystemGl::End()
{
    if (current_)
        glEnd();
}

void SystemGl::EnableClientState(GLenum array)
{
    if (current_)
        glEnableClientState(array);
}

void SystemGl::DisableClientState(GLenum array)
{
    if (current_)
        glDisableClientState(array);
}

// GL keeps the address and reads the array only when drawing. Size 3, GL_FLOAT and stride 0, as
// DrawSolidMesh passes, put the corners 3 * 4 = 12 bytes apart.
void SystemGl::VertexPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer)
{
    if (current_)
        glVertexPointer(size, type, stride, pointer);
}

void SystemGl::NormalPointer(GLenum type, GLsizei stride, const GLvoid* pointer)
{
    if (current_)
        glNormalPointer(type, stride, pointer);
}

void SystemGl::DrawArrays(GLenum mode, GLint first, GLsizei count)
{
    if (current_)
        glDrawArrays(mode, first, count);
}

void SystemGl::PointSize(GLfloat size)
{
    if (current_)
        glPointSize(size);
}

void SystemGl::MatrixMode(GLenum mode)
{
    if (current_)
        glMatrixMode(mode);
}

void SystemGl::LoadIdentity()
{
    if (current_)
        glLoadIdentity();
}

void SystemGl::LoadMatrixd(const GLdouble* m)
{
    if (current_)
        glLoadMatrixd(m);
}

void SystemGl::Translatef(GLfloat x, GLfloat y, GLfloat z)
{
    if (current_)
        glTranslatef(x, y, z);
}

// The angle is in degrees. The rotation multiplies the current matrix from the right, so of
// several transform calls the last acts on the vertices first.
void SystemGl::Rotated(GLdouble angle, GLdouble x, GLdouble y, GLdouble z)
{
    if (current_)
        glRotated(angle, x, y, z);
}

void SystemGl::Scaled(GLdouble x, GLdouble y, GLdouble z)
{
    if (current_)
        glScaled(x, y, z);
}

void SystemGl::Viewport(GLint x, GLint y, GLsizei width, GLsizei height)
{
    if (current_)
        glViewport(x, y, width, height);
}

// A dropped call leaves params as it was, so a caller that may run without a context must fill it
// beforehand. It needs room for every value of pname, 16 doubles for a matrix.
void SystemGl::GetDoublev(GLenum pname, GLdouble* params)
{
    if (current_)
        glGetDoublev(pname, params);
}

// Multiplies the current matrix instead of replacing it, so LoadIdentity in projection mode
// normally comes first. fovy is the full vertical angle in degrees.
void SystemGl::Perspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar)
{
    if (current_)
        gluPerspective(fovy, aspect, zNear, zFar);
}

void SystemGl::PushMatrix()
{
    if (current_)
        glPushMatrix();
}

void SystemGl::PopMatrix()
{
    if (current_)
        glPopMatrix();
}

void SystemGl::LineWidth(GLfloat width)
{
    if (current_)
        glLineWidth(width);
}

void SystemGl::ColorPointer(GLint size, GLenum type, GLsizei stride, const void* pointer)
{
    if (current_)
        glColorPointer(size, type, stride, pointer);
}

void SystemGl::DrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices)
{
    if (current_)
        glDrawElements(mode, count, type, indices);
}

void SystemGl::TexGeni(GLenum coord, GLenum pname, GLint param)
{
    if (current_)
        glTexGeni(coord, pname, param);
}

void SystemGl::TexParameteri(GLenum target, GLenum pname, GLint param)
{
    if (current_)
        glTexParameteri(target, pname, param);
}

// The pixels are read during the call, so their memory may be released afterwards, unlike the
// arrays given to the Pointer calls.
void SystemGl::TexImage1D(GLenum target, GLint level, GLint internalFormat, GLsizei width,
    GLint border, GLenum format, GLenum type, const void* pixels)
{
    if (current_)
        glTexImage1D(target, level, internalFormat, width, border, format, type, pixels);
}

} // namespace surfaces
