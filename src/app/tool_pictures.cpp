/*
 * Draws five tool bar icons with QPainter when they are asked for. Each picture function hands a
 * lambda to one shared helper, which prepares the pixmap, the pen and the antialiasing and wraps
 * the result in a QIcon. The lambdas use fixed pixmap coordinates in a 24 by 24 square with y
 * growing downward, so changing the size constant does not scale the pictures.
 */
#include "app/tool_pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <array>

namespace surfaces {

namespace {

constexpr int kPictureSize = 24;

// A transparent square with an antialiased dark pen, handed to draw.
template <typename Draw> QIcon DrawPicture(Draw draw)
{
    QPixmap pixmap(kPictureSize, kPictureSize);
    // A new QPixmap starts with undefined pixels, so the fill has to come before any drawing.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(20, 20, 60), 2.5, Qt::SolidLine, Qt::RoundCap));
    draw(painter);
    return QIcon(pixmap);
}

} // namespace

QIcon RotatePicture()
{
    return DrawPicture([](QPainter& painter) {
        // Three quarters of a circle, its open end carrying an arrow head.
        const QRectF circle(4, 4, 16, 16);
        // Qt counts angles in sixteenths of a degree, counterclockwise from three o'clock: the arc
        // starts at the top (12, 4) and runs 270 degrees over the left and the bottom to (20, 12).
        // The head sits at the top end.
        painter.drawArc(circle, 90 * 16, 270 * 16);
        QPainterPath head;
        head.moveTo(12, 0.5);
        head.lineTo(17, 4);
        head.lineTo(12, 7.5);
        painter.drawPath(head);
    });
}

QIcon ZoomPicture()
{
    return DrawPicture([](QPainter& painter) {
        painter.drawEllipse(QRectF(3, 3, 12, 12));
        // Set after the lens is drawn, so that only the handle gets the thicker stroke.
        painter.setPen(QPen(QColor(20, 20, 60), 4, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(14, 14), QPointF(20.5, 20.5));
    });
}

QIcon ResetViewPicture()
{
    return DrawPicture([](QPainter& painter) {
        QPainterPath house;
        house.moveTo(3, 12);
        house.lineTo(12, 3.5);
        house.lineTo(21, 12);
        // A second moveTo starts a new subpath; a lineTo would join the roof to the walls.
        house.moveTo(6, 10);
        house.lineTo(6, 20.5);
        house.lineTo(18, 20.5);
        house.lineTo(18, 10);
        painter.drawPath(house);
        painter.drawRect(QRectF(10, 14, 4, 6.5));
    });
}

QIcon ProbePicture()
{
    return DrawPicture([](QPainter& painter) {
        painter.drawEllipse(QRectF(5, 5, 14, 14));
        painter.drawLine(QPointF(12, 1.5), QPointF(12, 7));
        painter.drawLine(QPointF(12, 17), QPointF(12, 22.5));
        painter.drawLine(QPointF(1.5, 12), QPointF(7, 12));
        painter.drawLine(QPointF(17, 12), QPointF(22.5, 12));
        // The brush comes after the ring, which would otherwise be filled as well.
        painter.setBrush(QColor(20, 20, 60));
        painter.drawEllipse(QRectF(10.5, 10.5, 3, 3));
    });
}

QIcon EditPicture()
{
    return DrawPicture([](QPainter& painter) {
        // A control point held by a cross of arrows: it can be moved.
        painter.drawLine(QPointF(12, 3), QPointF(12, 21));
        painter.drawLine(QPointF(3, 12), QPointF(21, 12));
        QPainterPath heads;
        for (const auto& [tip, left, right] :
            { std::array { QPointF(12, 2), QPointF(9, 5.5), QPointF(15, 5.5) },
                std::array { QPointF(12, 22), QPointF(9, 18.5), QPointF(15, 18.5) },
                std::array { QPointF(2, 12), QPointF(5.5, 9), QPointF(5.5, 15) },
                std::array { QPointF(22, 12), QPointF(18.5, 9), QPointF(18.5, 15) } }) {
            heads.moveTo(left);
            heads.lineTo(tip);
            heads.lineTo(right);
        }
        painter.drawPath(heads);
        // Set after the heads: with a brush, drawPath would fill them as closed triangles.
        painter.setBrush(QColor(20, 20, 60));
        painter.drawEllipse(QPointF(12, 12), 3, 3);
    });
}

} // namespace surfaces
