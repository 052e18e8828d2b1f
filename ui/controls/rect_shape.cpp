#include "ui/controls/rect_shape.h"

#include <QEvent>
#include <QPainter>

namespace vimtally {

RectShape::RectShape(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void RectShape::setFillColor(const QColor& color) {
    if (color == m_fillColor)
        return;
    m_fillColor = color;
    update();
    emit fillColorChanged(color);
}

void RectShape::setOutlineColor(const QColor& color) {
    if (color == m_outlineColor)
        return;
    m_outlineColor = color;
    update();
    emit outlineColorChanged(color);
}

void RectShape::setFillsParent(bool fills) {
    if (fills == m_fillsParent)
        return;
    m_fillsParent = fills;
    watchParent();
    emit fillsParentChanged(fills);
}

QSize RectShape::sizeHint() const {
    return QSize(65, 65);
}

bool RectShape::event(QEvent* event) {
    if (event->type() == QEvent::ParentChange)
        watchParent();
    return QWidget::event(event);
}

bool RectShape::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_watchedParent && event->type() == QEvent::Resize)
        followParent();
    return QWidget::eventFilter(watched, event);
}

void RectShape::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), m_outlineColor);
    painter.fillRect(rect().adjusted(1, 1, -1, -1), m_fillColor);
}

void RectShape::watchParent() {
    QWidget* wanted = m_fillsParent ? parentWidget() : nullptr;
    if (wanted == m_watchedParent)
        return;
    if (m_watchedParent)
        m_watchedParent->removeEventFilter(this);
    m_watchedParent = wanted;
    if (m_watchedParent) {
        m_watchedParent->installEventFilter(this);
        followParent();
    }
}

void RectShape::followParent() {
    setGeometry(m_watchedParent->rect());
}

} // namespace vimtally
