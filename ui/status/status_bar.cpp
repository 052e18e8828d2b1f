#include "ui/status/status_bar.h"

#include <QChildEvent>
#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QSizeGrip>
#include <algorithm>

namespace vimtally {

namespace {

const QColor bevelShadow(128, 128, 128);
const QColor bevelHighlight(255, 255, 255);
// Room between the bevel and the text, as the platform's own panels leave.
constexpr int textIndent = 2;

void drawLoweredBevel(QPainter& painter, const QRect& rect) {
    painter.setPen(bevelShadow);
    painter.drawLine(rect.topLeft(), rect.topRight());
    painter.drawLine(rect.topLeft(), rect.bottomLeft());
    painter.setPen(bevelHighlight);
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    painter.drawLine(rect.topRight(), rect.bottomRight());
}

} // namespace

StatusBar::StatusBar(QWidget* parent) : QWidget(parent) {
    m_sizeGrip = new QSizeGrip(this);
    m_sizeGrip->resize(m_sizeGrip->sizeHint());
    placeSizeGrip();
}

QSize StatusBar::sizeHint() const {
    int width = 0;
    for (int w : m_widths)
        width += w;
    const int height = fontMetrics().height() + 2 * (m_borderWidth + 1 + textIndent);
    return {std::max(width, m_sizeGrip->width()), height};
}

void StatusBar::setPanelWidths(const QList<int>& widths) {
    if (widths == m_widths)
        return;
    m_widths = widths;
    m_texts.resize(widths.size());
    updateGeometry();
    update();
}

void StatusBar::setPanelText(int index, const QString& text) {
    if (index < 0 || index >= m_texts.size() || m_texts[index] == text)
        return;
    m_texts[index] = text;
    update(panelRect(index));
}

QString StatusBar::panelText(int index) const {
    if (index < 0 || index >= m_texts.size())
        return {};
    return m_texts[index];
}

QRect StatusBar::panelRect(int index) const {
    if (index < 0 || index >= m_widths.size())
        return {};
    int left = 0;
    for (int i = 0; i < index; ++i)
        left += m_widths[i];
    const bool last = index == m_widths.size() - 1;
    const int width = last ? std::max(0, this->width() - left) : m_widths[index];
    return QRect(left, m_borderWidth, width, std::max(0, height() - 2 * m_borderWidth));
}

void StatusBar::setColor(const QColor& color) {
    if (color == m_color)
        return;
    m_color = color;
    update();
    emit colorChanged(m_color);
}

void StatusBar::setBorderWidth(int width) {
    width = std::max(0, width);
    if (width == m_borderWidth)
        return;
    m_borderWidth = width;
    placeSizeGrip();
    updateGeometry();
    update();
    emit borderWidthChanged(m_borderWidth);
}

void StatusBar::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), m_color);
    painter.setFont(font());
    for (int i = 0; i < m_widths.size(); ++i) {
        const QRect rect = panelRect(i);
        if (rect.isEmpty() || !rect.intersects(event->rect()))
            continue;
        drawLoweredBevel(painter, rect);
        const QRect textRect = rect.adjusted(1 + textIndent, 1, -1, -1);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.save();
        painter.setClipRect(textRect);
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         m_texts[i]);
        painter.restore();
    }
}

void StatusBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeSizeGrip();
}

void StatusBar::childEvent(QChildEvent* event) {
    QWidget::childEvent(event);
    // Labels the owner adds later must not cover the grip.
    if (m_sizeGrip && event->type() == QEvent::ChildAdded && event->child() != m_sizeGrip &&
        event->child()->isWidgetType())
        m_sizeGrip->raise();
}

void StatusBar::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        updateGeometry();
        update();
    }
}

void StatusBar::placeSizeGrip() {
    // Inside the last panel's bevel, in the bottom-right corner.
    const QSize grip = m_sizeGrip->size();
    m_sizeGrip->move(width() - grip.width() - 1, height() - m_borderWidth - grip.height() - 1);
    m_sizeGrip->raise();
}

} // namespace vimtally
