#include "render/gl_view.h"

// TODO: not written yet.
const PixelFormatRequest GlView::ViewPFD{};
const GLfloat GlView::LightAmbient[4] = {0.2f, 0.2f, 0.2f, 1.0f};
const GLfloat GlView::LightDiffuse[4] = {0.6f, 0.6f, 0.6f, 1.0f};
GlView::GlView(WindowSystem& windowSystem, GlApi& gl) : windowSystem_(windowSystem), gl_(gl) {}
GlView::~GlView() = default;
bool GlView::CreateGLContext(NativeWindow) { return false; }
void GlView::SetupGLState() {}
void GlView::ResizeView(int, int) {}
void GlView::ReleaseGLContext() {}
void GlView::SwapBuffers() {}
