#pragma once

#include <QPoint>
#include <QWindow>

namespace surfaces {

// The native OpenGL window of the view panel. It only reports what happens to
// it: the window container that embeds it in the widgets does not see its
// mouse input, so presses, moves, releases and wheel turns are forwarded as
// signals, in window pixels (the panel's own coordinates, y growing downward).
class ViewWindow : public QWindow {
    Q_OBJECT
public:
    ViewWindow();

signals:
    void mousePressed(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint position);
    void mouseMoved(Qt::KeyboardModifiers shift, QPoint position);
    void mouseReleased(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint position);
    // The vertical wheel turned by angleDelta eighths of a degree (120 a
    // notch) with the cursor at position.
    void wheelTurned(int angleDelta, QPoint position);
    // The window system wants the visible view repainted.
    void exposed();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void exposeEvent(QExposeEvent* event) override;
};

} // namespace surfaces
