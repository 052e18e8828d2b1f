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
    if (color == m_color)
        return;
    m_color = color;
    m_highlightShade = lightShadeOf(color);
    m_shadowShade = darkShadeOf(color);
    update();
    emit colorChanged(color);
}

void BevelFrame::setBevelWidth(int width) {
    width = std::max(width, 0);
    if (width == m_bevelWidth)
        return;
    m_bevelWidth = width;
    update();
    emit bevelWidthChanged(width);
}

void BevelFrame::setBandWidth(int width) {
    width = std::max(width, 0);
    if (width == m_bandWidth)
        return;
    m_bandWidth = width;
    update();
    emit bandWidthChanged(width);
}

QSize BevelFrame::sizeHint() const {
    const int side = 2 * (2 * m_bevelWidth + m_bandWidth);
    return QSize(side + 100, side + 100);
}

void BevelFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QRect ring = rect();
    drawBevel(painter, ring, m_bevelWidth, m_shadowShade, m_highlightShade);
    ring.adjust(m_bevelWidth, m_bevelWidth, -m_bevelWidth, -m_bevelWidth);

    // The band is four strips, so its inside stays unpainted.
    const int band = std::min({m_bandWidth, ring.width() / 2, ring.height() / 2});
    if (band > 0) {
        painter.fillRect(ring.left(), ring.top(), ring.width(), band, m_color);
        painter.fillRect(ring.left(), ring.bottom() - band + 1, ring.width(), band, m_color);
        painter.fillRect(ring.left(), ring.top() + band, band, ring.height() - 2 * band, m_color);
        painter.fillRect(ring.right() - band + 1, ring.top() + band, band, ring.height() - 2 * band,
                         m_color);
    }
    ring.adjust(m_bandWidth, m_bandWidth, -m_bandWidth, -m_bandWidth);
    drawBevel(painter, ring, m_bevelWidth, m_shadowShade, m_highlightShade);
}

} // namespace vimtally
