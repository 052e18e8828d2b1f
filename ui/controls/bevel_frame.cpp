/*
 * Paints three rings into one shrinking rectangle: a bevel, the band and a bevel again. Setting
 * the colour also derives the two shades that both bevels share, so painting only reads stored
 * values. The setters raise negative widths to zero and repaint only on a real change.
 */
#include "ui/controls/bevel_frame.h"

#include "ui/controls/shades.h"

#include <QPainter>
#include <algorithm>

namespace vimtally {

BevelFrame::BevelFrame(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAutoFillBackground(false);
    setColor(QColor(255, 255, 0));
}

void BevelFrame::setColor(const QColor& color) {
    if (color == color_)
        return;
    color_ = color;
    highlightShade_ = lightShadeOf(color);
    shadowShade_ = darkShadeOf(color);
    update();
}

void BevelFrame::setBevelWidth(int width) {
    width = std::max(width, 0);
    if (width == bevelWidth_)
        return;
    bevelWidth_ = width;
    update();
}

void BevelFrame::setBandWidth(int width) {
    width = std::max(width, 0);
    if (width == bandWidth_)
        return;
    bandWidth_ = width;
    update();
}

QSize BevelFrame::sizeHint() const {
    // Both sides count two bevels and a band: with widths of 6 that is 2 * (12 + 6) = 36, so the
    // hint is 136 square with 100 left inside.
    const int side = 2 * (2 * bevelWidth_ + bandWidth_);
    return QSize(side + 100, side + 100);
}

void BevelFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QRect ring = rect();
    drawBevel(painter, ring, bevelWidth_, shadowShade_, highlightShade_);
    ring.adjust(bevelWidth_, bevelWidth_, -bevelWidth_, -bevelWidth_);

    // The band is four strips, so its inside stays unpainted.
    const int band = std::min({bandWidth_, ring.width() / 2, ring.height() / 2});
    if (band > 0) {
        painter.fillRect(ring.left(), ring.top(), ring.width(), band, color_);
        painter.fillRect(ring.left(), ring.bottom() - band + 1, ring.width(), band, color_);
        // The side strips leave out the corner rows already filled, so a translucent colour is not
        // laid on twice.
        painter.fillRect(ring.left(), ring.top() + band, band, ring.height() - 2 * band, color_);
        painter.fillRect(ring.right() - band + 1, ring.top() + band, band, ring.height() - 2 * band,
                         color_);
    }
    ring.adjust(bandWidth_, bandWidth_, -bandWidth_, -bandWidth_);
    drawBevel(painter, ring, bevelWidth_, shadowShade_, highlightShade_);
}

} // namespace vimtally
