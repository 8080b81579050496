#pragma once

#include <QOffscreenSurface>
#include <QOpenGLContext>

// The GL driver allocates tables once per process, at its first context, and
// never frees them; it is built without frame pointers, so those blocks show
// up as leaks with no stack to suppress them by. In a sanitized build the
// driver is brought up once here with leak tracking off, so that every leak
// reported later is one the tests can act on.
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace surfaces {

inline void InitialiseGlDriverUntracked()
{
#if defined(__SANITIZE_ADDRESS__)
    __lsan::ScopedDisabler untracked;
    QOffscreenSurface surface;
    surface.create();
    QOpenGLContext context;
    if (context.create() && context.makeCurrent(&surface))
        context.doneCurrent();
#endif
}

// Checks for leaks now, while every library the process loaded is still
// mapped, so that leaks inside them carry their module names for the
// suppressions; the check at exit is then skipped.
inline void CheckForLeaksNow()
{
#if defined(__SANITIZE_ADDRESS__)
    __lsan_do_leak_check();
#endif
}

} // namespace surfaces
