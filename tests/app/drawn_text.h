#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>
#include <functional>

namespace vimtally::testing {

// Which pixels of a picture carry text: compared as masks, so that a text cut at an edge, elided
// or scrolled partly out of its box no longer matches the whole text drawn on its own.
using InkTest = std::function<bool(QRgb)>;

inline QImage inkMask(const QImage& picture, const InkTest& isInk) {
    const QImage source = picture.convertToFormat(QImage::Format_RGB32);
    QImage mask(source.size(), QImage::Format_Grayscale8);
    mask.fill(0);
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x)
            if (isInk(source.pixel(x, y)))
                mask.setPixel(x, y, 255);
    return mask;
}

inline QRect inkBounds(const QImage& mask) {
    QRect bounds;
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x)
            if (qGray(mask.pixel(x, y)) != 0)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// The ink of a text drawn alone in a font, white on black, stretched across by xScale.
inline QImage textMask(const QString& text, const QFont& font, qreal xScale = 1.0) {
    const QRectF tight = QFontMetricsF(font).tightBoundingRect(text);
    QImage picture(int(tight.width() * xScale) + 8, int(tight.height()) + 8, QImage::Format_RGB32);
    picture.fill(Qt::black);
    QPainter painter(&picture);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.translate(4, 4);
    painter.scale(xScale, 1.0);
    painter.drawText(QPointF(-tight.left(), -tight.top()), text);
    painter.end();
    const QImage mask = inkMask(picture, [](QRgb pixel) { return qGray(pixel) >= 128; });
    return mask.copy(inkBounds(mask));
}

// The best share of ink two masks have in common (pixels inked in both over pixels inked in
// either), over every placement of the smaller within the larger.
inline double bestOverlap(const QImage& within, const QImage& mask) {
    double best = 0;
    for (int dy = 0; dy + mask.height() <= within.height(); ++dy) {
        for (int dx = 0; dx + mask.width() <= within.width(); ++dx) {
            int both = 0;
            int either = 0;
            for (int y = 0; y < mask.height(); ++y) {
                for (int x = 0; x < mask.width(); ++x) {
                    const bool a = qGray(within.pixel(dx + x, dy + y)) != 0;
                    const bool b = qGray(mask.pixel(x, y)) != 0;
                    both += a && b;
                    either += a || b;
                }
            }
            if (either > 0)
                best = std::max(best, double(both) / either);
        }
    }
    return best;
}

} // namespace vimtally::testing
