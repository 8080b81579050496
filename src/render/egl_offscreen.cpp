/*
 * Sets up a desktop OpenGL context without a window and hands back what was drawn in it as RGBA
 * bytes. Create obtains the display, a configuration, the context and the drawing target in that
 * order, as later steps use the results of earlier ones; a failing step goes through Fail, which
 * gives back what was acquired. The table of framebuffer functions is shared by the instances and
 * filled once a context is current. Create leaves its context current on the calling thread; after
 * a release, MakeCurrent must come before drawing or reading.
 */
#include "render/egl_offscreen.h"

#define EGL_NO_X11
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <GL/glext.h>
#include <algorithm>
#include <cstring>

namespace surfaces {

namespace {

// The framebuffer-object entry points are not part of GL 1.1; they are looked
// up once the context is current.
struct FramebufferApi {
    PFNGLGENFRAMEBUFFERSPROC GenFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFERPROC BindFramebuffer = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC DeleteFramebuffers = nullptr;
    PFNGLGENRENDERBUFFERSPROC GenRenderbuffers = nullptr;
    PFNGLBINDRENDERBUFFERPROC BindRenderbuffer = nullptr;
    PFNGLDELETERENDERBUFFERSPROC DeleteRenderbuffers = nullptr;
    PFNGLRENDERBUFFERSTORAGEPROC RenderbufferStorage = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC FramebufferRenderbuffer = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC CheckFramebufferStatus = nullptr;

    template <typename Function> static bool Load(Function& function, const char* name)
    {
        function = reinterpret_cast<Function>(eglGetProcAddress(name));
        return function != nullptr;
    }

    // Stops at the first name that cannot be resolved, so the table may be partly filled when this
    // returns false.
    bool Load()
    {
        return Load(GenFramebuffers, "glGenFramebuffers")
            && Load(BindFramebuffer, "glBindFramebuffer")
            && Load(DeleteFramebuffers, "glDeleteFramebuffers")
            && Load(GenRenderbuffers, "glGenRenderbuffers")
            && Load(BindRenderbuffer, "glBindRenderbuffer")
            && Load(DeleteRenderbuffers, "glDeleteRenderbuffers")
            && Load(RenderbufferStorage, "glRenderbufferStorage")
            && Load(FramebufferRenderbuffer, "glFramebufferRenderbuffer")
            && Load(CheckFramebufferStatus, "glCheckFramebufferStatus");
    }
};

// One table for the process. MakeCurrent and Destroy use it without loading it: a non-zero
// framebuffer_ implies that CreateFramebuffer got past Load.
FramebufferApi& Framebuffers()
{
    static FramebufferApi api;
    return api;
}

// Matches whole names in a space-separated list. Looking for EGL_KHR_surfaceless_context in a list
// holding only EGL_KHR_surfaceless_context_x finds the text, but the character after it is '_', so
// the search goes on behind it and ends in false.
bool HasExtension(const char* extensions, const char* name)
{
    // eglQueryString gives null when the query fails, which counts here as having no extensions.
    if (!extensions)
        return false;
    const std::size_t length = std::strlen(name);
    for (const char* p = std::strstr(extensions, name); p; p = std::strstr(p + length, name))
        if ((p == extensions || p[-1] == ' ') && (p[length] == ' ' || p[length] == '\0'))
            return true;
    return false;
}

// An RGBA8 configuration with a depth buffer for desktop OpenGL, optionally
// one that can back a pbuffer.
EGLConfig ChooseConfig(EGLDisplay display, bool pbuffer)
{
    // The sizes are minimums. The surface type is stated even when no pbuffer is wanted, because
    // EGL's default asks for window support; a mask of 0 accepts a configuration with any surface
    // type.
    const EGLint attributes[] = { EGL_SURFACE_TYPE, pbuffer ? EGL_PBUFFER_BIT : 0,
        EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8,
        EGL_ALPHA_SIZE, 8, EGL_DEPTH_SIZE, 16, EGL_NONE };
    EGLConfig config = nullptr;
    EGLint count = 0;
    // eglChooseConfig also succeeds when nothing matches, so the count has to be checked as well.
    if (!eglChooseConfig(display, attributes, &config, 1, &count) || count < 1)
        return nullptr;
    return config;
}

} // namespace

EglOffscreen::~EglOffscreen()
{
    Destroy();
}

// The text is a finished string before Destroy runs, so a size from SizeText() in it survives the
// reset of width_ and height_. Returning false lets callers return the result directly.
bool EglOffscreen::Fail(std::string text, bool outOfMemory)
{
    Destroy();
    error_ = std::move(text);
    outOfMemory_ = outOfMemory;
    return false;
}

bool EglOffscreen::Create(int width, int height, Target target)
{
    Destroy();
    error_.clear();
    outOfMemory_ = false;
    if (width <= 0 || height <= 0)
        return Fail("The picture size must be positive.");
    width_ = width;
    height_ = height;

    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!HasExtension(clientExtensions, "EGL_MESA_platform_surfaceless"))
        return Fail("EGL has no surfaceless platform (EGL_MESA_platform_surfaceless).");
    const auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay)
        return Fail("EGL has no eglGetPlatformDisplayEXT.");
    EGLDisplay display
        = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr))
        return Fail("Cannot initialise the surfaceless EGL display.");
    // Stored only after eglInitialize has succeeded; before that, Destroy sees null and makes no
    // EGL calls on the display.
    display_ = display;
    // eglCreateContext makes a context for the API bound on this thread, which is OpenGL ES unless
    // changed.
    if (!eglBindAPI(EGL_OPENGL_API))
        return Fail("EGL cannot bind desktop OpenGL.");

    // A pbuffer where the platform has a configuration for one, else a
    // framebuffer object in a context current without any surface.
    EGLConfig config = target == Target::Framebuffer ? nullptr : ChooseConfig(display, true);
    // Only a missing configuration leads to the framebuffer object: with Target::Any, a pbuffer
    // that has a configuration but cannot be created is a failure.
    const bool pbuffer = config != nullptr;
    if (!pbuffer && target == Target::Pbuffer)
        return Fail("EGL offers no pbuffer configuration for desktop OpenGL.");
    if (!pbuffer)
        config = ChooseConfig(display, false);
    if (!config)
        return Fail("EGL offers no RGBA configuration with depth for desktop OpenGL.");

    // No version asked for: Mesa then gives its highest compatibility-profile
    // context, in which the fixed-function pipeline is available.
    context_ = eglCreateContext(display, config, EGL_NO_CONTEXT, nullptr);
    if (context_ == EGL_NO_CONTEXT) {
        // The error is read before Fail, since the EGL calls in Destroy would overwrite it.
        const bool noMemory = eglGetError() == EGL_BAD_ALLOC;
        return Fail("Cannot create a desktop OpenGL context through EGL.", noMemory);
    }

    if (pbuffer) {
        const EGLint size[] = { EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE };
        surface_ = eglCreatePbufferSurface(display, config, size);
        if (surface_ == EGL_NO_SURFACE) {
            const bool noMemory = eglGetError() == EGL_BAD_ALLOC;
            return Fail("Cannot create the " + SizeText() + " pbuffer.", noMemory);
        }
    }
    if (!surface_
        && !HasExtension(eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context"))
        return Fail("EGL can make a context current without a surface only with "
                    "EGL_KHR_surfaceless_context.");
    if (!MakeCurrent()) {
        const bool noMemory = eglGetError() == EGL_BAD_ALLOC;
        return Fail("Cannot make the EGL context current.", noMemory);
    }
    // CreateFramebuffer has already called Fail, so its error text is kept.
    if (!surface_ && !CreateFramebuffer())
        return false;
    return true;
}

bool EglOffscreen::CreateFramebuffer()
{
    FramebufferApi& api = Framebuffers();
    if (!api.Load())
        return Fail("The OpenGL context has no framebuffer objects.");
    GlOutOfMemory(); // clears any earlier error flag
    // The names go straight into the members, so that Destroy can delete them if a later step
    // fails.
    api.GenFramebuffers(1, &framebuffer_);
    api.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    api.GenRenderbuffers(2, renderbuffers_);
    api.BindRenderbuffer(GL_RENDERBUFFER, renderbuffers_[0]);
    api.RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
    api.FramebufferRenderbuffer(
        GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffers_[0]);
    api.BindRenderbuffer(GL_RENDERBUFFER, renderbuffers_[1]);
    api.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width_, height_);
    api.FramebufferRenderbuffer(
        GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, renderbuffers_[1]);
    // Tested before completeness, so that failed storage is reported as lack of memory and not as
    // an incomplete framebuffer.
    if (GlOutOfMemory())
        return Fail("Cannot allocate the " + SizeText() + " framebuffer object.", true);
    if (api.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        return Fail("The framebuffer object is incomplete.");
    // A context first made current without a surface starts with an empty viewport, unlike one
    // with a pbuffer.
    glViewport(0, 0, width_, height_);
    return true;
}

bool EglOffscreen::MakeCurrent()
{
    if (!context_)
        return false;
    EGLSurface surface = surface_ ? surface_ : EGL_NO_SURFACE;
    if (!eglMakeCurrent(display_, surface, surface, context_))
        return false;
    // Restores the binding in case the caller bound another framebuffer in this context.
    if (framebuffer_)
        Framebuffers().BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    return true;
}

void EglOffscreen::ReleaseCurrent()
{
    if (display_)
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

std::vector<std::uint8_t> EglOffscreen::ReadPixels() const
{
    std::vector<std::uint8_t> rgba;
    ReadPixels(rgba);
    return rgba;
}

bool EglOffscreen::ReadPixels(std::vector<std::uint8_t>& rgba) const
{
    // The null test matters: with no current context eglGetCurrentContext gives null too, which
    // would equal an empty context_.
    if (!context_ || eglGetCurrentContext() != context_) {
        rgba.clear();
        return false;
    }
    // Widened before multiplying, so the byte count is not computed in int. For 320 x 240 a row
    // has 1280 bytes and the picture 307200.
    const std::size_t rowBytes = static_cast<std::size_t>(width_) * 4;
    rgba.resize(rowBytes * static_cast<std::size_t>(height_));
    // Rows must be packed without padding for the row arithmetic below. At width 3 a row has 12
    // bytes, but an alignment of 8 would place rows 16 bytes apart.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL counts rows from the bottom; pictures start at the top. The rows are
    // swapped in place, so that the picture needs no second buffer.
    for (int top = 0, bottom = height_ - 1; top < bottom; ++top, --bottom) {
        // With height 5, rows 0 and 4 and then 1 and 3 change places, and row 2 stays.
        const auto upper = rgba.begin() + static_cast<std::ptrdiff_t>(top * rowBytes);
        const auto lower = rgba.begin() + static_cast<std::ptrdiff_t>(bottom * rowBytes);
        std::swap_ranges(upper, upper + static_cast<std::ptrdiff_t>(rowBytes), lower);
    }
    return true;
}

bool EglOffscreen::GlOutOfMemory() const
{
    bool outOfMemory = false;
    // GL may hold several error flags and glGetError clears one per call, so the loop runs until
    // none is left.
    for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError())
        outOfMemory = outOfMemory || error == GL_OUT_OF_MEMORY;
    return outOfMemory;
}

std::string EglOffscreen::SizeText() const
{
    return std::to_string(width_) + " x " + std::to_string(height_);
}

// The GL objects go first, while the context can still be made current. The
// display is not terminated: it is one per process and may serve other
// instances.
void EglOffscreen::Destroy()
{
    // If the context cannot be made current, the deletions are skipped and the objects go with the
    // context.
    if (context_ && framebuffer_ && MakeCurrent()) {
        FramebufferApi& api = Framebuffers();
        api.BindFramebuffer(GL_FRAMEBUFFER, 0);
        api.DeleteFramebuffers(1, &framebuffer_);
        api.DeleteRenderbuffers(2, renderbuffers_);
    }
    framebuffer_ = 0;
    renderbuffers_[0] = renderbuffers_[1] = 0;
    if (display_) {
        // EGL puts off destroying a context or surface that is still current, so the release comes
        // first.
        ReleaseCurrent();
        if (surface_)
            eglDestroySurface(display_, surface_);
        if (context_)
            eglDestroyContext(display_, context_);
    }
    // With the handles cleared, a further Destroy does nothing, which lets Create, Fail and the
    // destructor call it in any state.
    display_ = context_ = surface_ = nullptr;
    width_ = height_ = 0;
}

} // namespace surfaces
