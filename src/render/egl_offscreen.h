#pragma once

#include <cstdint>
#include <string>
#include <vector>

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
    // buffer. On failure returns false and Error() says which step failed.
    bool Create(int width, int height, Target target = Target::Any);
    const std::string& Error() const { return error_; }

    // Makes the context current on this thread with its target bound.
    bool MakeCurrent();
    // Releases the context from this thread.
    void ReleaseCurrent();

    // The picture as width * height RGBA bytes, top row first. The context
    // must be current.
    std::vector<std::uint8_t> ReadPixels() const;

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool UsesPbuffer() const { return surface_ != nullptr; }

private:
    bool Fail(std::string text);
    bool CreateFramebuffer();
    void Destroy();

    void* display_ = nullptr; // EGLDisplay
    void* context_ = nullptr; // EGLContext
    void* surface_ = nullptr; // EGLSurface of the pbuffer, or none
    unsigned framebuffer_ = 0;
    unsigned renderbuffers_[2] = { 0, 0 }; // colour, depth
    int width_ = 0;
    int height_ = 0;
    std::string error_;
};
