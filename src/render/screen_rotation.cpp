#include "render/screen_rotation.h"

void RotateAboutScreenAxes(GlApi& gl, double aboutVertical, double aboutHorizontal)
{
    gl.MatrixMode(GL_MODELVIEW);
    GLdouble m[16] = {};
    gl.GetDoublev(GL_MODELVIEW_MATRIX, m);
    gl.Rotated(aboutVertical, m[1], m[5], m[9]);
    gl.Rotated(aboutHorizontal, m[0], m[4], m[8]);
}
