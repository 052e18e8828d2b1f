#include "ui/whole_pixel_lines.h"

#include <QImage>
#include <QPainter>

namespace vimtally {

// The dots are drawn once at the normal density, then laid over the rectangle pixel for pixel,
// which a denser screen doubles without smoothing.
void drawDottedRect(QPainter& painter, const QRect& rect, const QColor& color) {
    if (rect.width() < 0 || rect.height() < 0)
        return;
    QImage dots(rect.size() + QSize(1, 1), QImage::Format_ARGB32_Premultiplied);
    dots.fill(Qt::transparent);
    {
        QPainter dotPainter(&dots);
        dotPainter.setPen(QPen(color, 1, Qt::DotLine));
        dotPainter.setBrush(Qt::NoBrush);
        dotPainter.drawRect(QRect(QPoint(0, 0), rect.size()));
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(rect.topLeft(), dots);
    painter.restore();
}

} // namespace vimtally
