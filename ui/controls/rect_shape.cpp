/*
 * Paints a two-colour rectangle and, on request, keeps its geometry equal to its parent's box. A
 * change of parent or of the option leads to watchParent, which moves the event filter; a resize
 * seen through that filter leads to followParent.
 */
#include "ui/controls/rect_shape.h"

#include <QEvent>
#include <QPainter>

namespace vimtally {

RectShape::RectShape(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void RectShape::setFillColor(const QColor& color) {
    if (color == fillColor_)
        return;
    fillColor_ = color;
    update();
}

void RectShape::setOutlineColor(const QColor& color) {
    if (color == outlineColor_)
        return;
    outlineColor_ = color;
    update();
}

void RectShape::setFillsParent(bool fills) {
    if (fills == fillsParent_)
        return;
    fillsParent_ = fills;
    watchParent();
}

QSize RectShape::sizeHint() const {
    return QSize(65, 65);
}

bool RectShape::event(QEvent* event) {
    // Qt sends this event after the change, so parentWidget() already gives the new parent.
    if (event->type() == QEvent::ParentChange)
        watchParent();
    return QWidget::event(event);
}

bool RectShape::eventFilter(QObject* watched, QEvent* event) {
    if (watched == watchedParent_ && event->type() == QEvent::Resize)
        followParent();
    return QWidget::eventFilter(watched, event);
}

void RectShape::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), outlineColor_);
    // Covers all but the outermost pixel: a 65 x 65 box keeps a 63 x 63 face.
    painter.fillRect(rect().adjusted(1, 1, -1, -1), fillColor_);
}

void RectShape::watchParent() {
    // With the option off this is null, so the filter is removed and the last geometry stays.
    QWidget* wanted = fillsParent_ ? parentWidget() : nullptr;
    if (wanted == watchedParent_)
        return;
    if (watchedParent_)
        watchedParent_->removeEventFilter(this);
    watchedParent_ = wanted;
    if (watchedParent_) {
        watchedParent_->installEventFilter(this);
        followParent();
    }
}

void RectShape::followParent() {
    setGeometry(watchedParent_->rect());
}

} // namespace vimtally
