/*
 * Draws into an image with one pixel per logical unit and then copies that image onto the real
 * painter.
 */
#include "ui/whole_pixel_lines.h"

#include <QImage>
#include <QPainter>

namespace vimtally {

void drawAtNormalDensity(QPainter& painter, const QRect& area,
                         const std::function<void(QPainter&)>& draw) {
    if (area.isEmpty())
        return;
    QImage drawn(area.size(), QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::transparent);
    {
        QPainter normal(&drawn);
        // Lets draw keep the caller's coordinates: for an area at (10, 20), that point lands on
        // the image's pixel (0, 0).
        normal.translate(-area.topLeft());
        draw(normal);
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(area.topLeft(), drawn);
    painter.restore();
}

void drawDottedRect(QPainter& painter, const QRect& rect, const QColor& color) {
    // A width or height of 0 passes, since the area below is one pixel larger and so not empty.
    if (rect.width() < 0 || rect.height() < 0)
        return;
    // A pen's rectangle covers one pixel more than `rect` across and down.
    drawAtNormalDensity(painter, rect.adjusted(0, 0, 1, 1), [&](QPainter& normal) {
        normal.setPen(QPen(color, 1, Qt::DotLine));
        normal.setBrush(Qt::NoBrush);
        normal.drawRect(rect);
    });
}

} // namespace vimtally
