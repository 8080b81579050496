#pragma once

#include "app/form1.h"

#include <QApplication>
#include <QColor>
#include <QFrame>
#include <QImage>
#include <QScreen>

namespace surfaces {

// What the screen shows of the view panel.
inline QImage GrabView(TForm1& form)
{
    QApplication::processEvents();
    const QPoint origin = form.Perspective->mapToGlobal(QPoint(0, 0));
    return QGuiApplication::primaryScreen()
        ->grabWindow(
            0, origin.x(), origin.y(), form.Perspective->width(), form.Perspective->height())
        .toImage();
}

// Counts the pixels for which the predicate on the colour holds.
template <typename Predicate> int CountPixels(const QImage& image, Predicate predicate)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += predicate(image.pixelColor(x, y)) ? 1 : 0;
    return count;
}

inline bool Yellow(const QColor& c)
{
    return c.red() > 150 && c.green() > 150 && c.blue() < 90;
}

inline bool Dark(const QColor& c)
{
    return c.red() < 40 && c.green() < 40 && c.blue() < 40;
}

} // namespace surfaces
