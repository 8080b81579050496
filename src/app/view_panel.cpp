/*
 * Paints a black sunken frame and keeps the container of an embedded native window stretched over
 * it, when the view is set and again at each resize.
 */
#include "app/view_panel.h"

#include <QWindow>

namespace surfaces {

ViewPanel::ViewPanel(QWidget* parent)
    : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);
    setCursor(Qt::CrossCursor);
}

void ViewPanel::setView(QWindow* window)
{
    container_ = QWidget::createWindowContainer(window, this);
    container_->setObjectName(QStringLiteral("PerspectiveContainer"));
    container_->setCursor(Qt::CrossCursor);
    container_->setGeometry(rect());
}

void ViewPanel::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // A resize can arrive before setView, while there is no container yet.
    if (container_)
        container_->setGeometry(rect());
}

} // namespace surfaces
