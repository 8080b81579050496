/*
 * Sets the process-wide surface format and the application's names.
 */
#include "app/viewer_application.h"

#include <QGuiApplication>
#include <QSurfaceFormat>

namespace surfaces {

void SetViewerSurfaceFormat()
{
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    format.setDepthBufferSize(16);
    format.setAlphaBufferSize(1);
    // Windows and contexts created later take this default; the buffer sizes are minimums, so the
    // driver may give more.
    QSurfaceFormat::setDefaultFormat(format);
}

void SetViewerTitle()
{
    QGuiApplication::setApplicationName(kApplicationTitle);
    QGuiApplication::setApplicationDisplayName(kApplicationTitle);
}

} // namespace surfaces
