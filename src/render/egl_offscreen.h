#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace surfaces {

// A desktop OpenGL context (compatibility profile) with no window, through EGL
// on Mesa's surfaceless platform: no X server or display needed. It draws into
// a pbuffer when the platform offers one, else into a framebuffer object.
// Used for tests that look at pixels and for picture export.
//
//   EglOffscreen target;
//   if (!target.Create(320, 240)) report(target.Error());
//   target.MakeCurrent();  // then tell the SystemGl that draws into it
//   ... draw ...
//   std::vector<std::uint8_t> rgba = target.ReadPixels();
class EglOffscreen {
public:
    enum class Target { Any, Pbuffer, Framebuffer };

    EglOffscreen() = default;
    ~EglOffscreen();
    EglOffscreen(const EglOffscreen&) = delete;
    EglOffscreen& operator=(const EglOffscreen&) = delete;

    // Creates the context and a width x height RGBA target with a depth
    // buffer. On failure returns false and Error() says which step failed;
    // OutOfMemory() tells whether it failed for want of memory for the target.
    bool Create(int width, int height, Target target = Target::Any);
    const std::string& Error() const { return error_; }
    bool OutOfMemory() const { return outOfMemory_; }

    // Makes the context current on this thread with its target bound.
    bool MakeCurrent();
    // Releases the context from this thread.
    void ReleaseCurrent();

    // The picture as width * height RGBA bytes, top row first. The context
    // must be current; else the picture is empty (and ReadPixels(rgba) returns
    // false). The second form reads into rgba, resized to fit, so that the
    // memory for the picture can be had before drawing; either throws
    // std::bad_alloc when it cannot be had.
    std::vector<std::uint8_t> ReadPixels() const;
    bool ReadPixels(std::vector<std::uint8_t>& rgba) const;

    // Whether GL reported that it ran out of memory (GL_OUT_OF_MEMORY) since
    // the last call, for instance while drawing; clears GL's error flags. The
    // context must be current.
    bool GlOutOfMemory() const;

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool UsesPbuffer() const { return surface_ != nullptr; }

private:
    bool Fail(std::string text, bool outOfMemory = false);
    bool CreateFramebuffer();
    std::string SizeText() const;
    void Destroy();

    void* display_ = nullptr; // EGLDisplay
    void* context_ = nullptr; // EGLContext
    void* surface_ = nullptr; // EGLSurface of the pbuffer, or none
    unsigned framebuffer_ = 0;
    unsigned renderbuffers_[2] = { 0, 0 }; // colour, depth
    int width_ = 0;
    int height_ = 0;
    std::string error_;
    bool outOfMemory_ = false;
};

} // namespace surfaces
