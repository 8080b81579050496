/*
 * Turns the window's Qt events into signals, with positions rounded to whole pixels, and keeps no
 * state of its own.
 */
#include "app/view_window.h"

#include <QMouseEvent>
#include <QWheelEvent>

namespace surfaces {

ViewWindow::ViewWindow()
{
    setSurfaceType(QSurface::OpenGLSurface);
    setCursor(Qt::CrossCursor);
}

void ViewWindow::mousePressEvent(QMouseEvent* event)
{
    emit mousePressed(event->button(), event->modifiers(), event->position().toPoint());
}

void ViewWindow::mouseMoveEvent(QMouseEvent* event)
{
    emit mouseMoved(event->modifiers(), event->position().toPoint());
}

void ViewWindow::mouseReleaseEvent(QMouseEvent* event)
{
    emit mouseReleased(event->button(), event->modifiers(), event->position().toPoint());
}

void ViewWindow::wheelEvent(QWheelEvent* event)
{
    // A purely horizontal turn has a y of 0 and sends nothing.
    if (event->angleDelta().y() != 0)
        emit wheelTurned(event->angleDelta().y(), event->position().toPoint());
}

void ViewWindow::exposeEvent(QExposeEvent*)
{
    // Qt also sends this event when the window becomes hidden, which must not ask for a repaint.
    if (isExposed())
        emit exposed();
}

} // namespace surfaces
