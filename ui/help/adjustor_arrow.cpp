#include "ui/help/adjustor_arrow.h"

#include "ui/whole_pixel_lines.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <qdrawutil.h>

namespace vimtally {

AdjustorArrow::AdjustorArrow(Direction direction, QWidget* parent)
    : QWidget(parent), direction_(direction) {
    setFocusPolicy(Qt::NoFocus);
}

QSize AdjustorArrow::sizeHint() const {
    return QSize(columnWidth, fontMetrics().height());
}

void AdjustorArrow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The edge and the small triangle are one-pixel drawing: made at the normal density and
    // doubled on a denser screen, so they stay sharp and in place.
    drawAtNormalDensity(painter, rect(), [this](QPainter& normal) { drawButton(normal); });
}

void AdjustorArrow::drawButton(QPainter& painter) const {
    const QPalette& colours = palette();
    painter.fillRect(rect(), colours.color(QPalette::Button));
    // Flat: an edge shows only while the pointer is over the enabled button or holds it down.
    if (isEnabled() && (hovered_ || pressedButton_ != Qt::NoButton))
        qDrawShadeRect(&painter, rect(), colours, pressedButton_ != Qt::NoButton, 1);

    // A triangle 7 px wide and 4 px tall, the size of the 6-point symbol glyph it stands for.
    const int halfWidth = 3;
    const int tall = 4;
    const int centreX = (width() - 1) / 2;
    const int topY = (height() - tall) / 2;
    QPolygon triangle;
    if (direction_ == Direction::Up)
        triangle << QPoint(centreX, topY) << QPoint(centreX - halfWidth, topY + tall - 1)
                 << QPoint(centreX + halfWidth, topY + tall - 1);
    else
        triangle << QPoint(centreX - halfWidth, topY) << QPoint(centreX + halfWidth, topY)
                 << QPoint(centreX, topY + tall - 1);
    const QColor ink = isEnabled() ? colours.color(QPalette::Active, QPalette::ButtonText)
                                   : colours.color(QPalette::Disabled, QPalette::ButtonText);
    painter.setPen(ink);
    painter.setBrush(ink);
    painter.drawPolygon(triangle);
}

void AdjustorArrow::mousePressEvent(QMouseEvent* event) {
    if (pressedButton_ == Qt::NoButton) {
        pressedButton_ = event->button();
        update();
    }
    event->accept();
}

void AdjustorArrow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != pressedButton_) {
        event->accept();
        return;
    }
    pressedButton_ = Qt::NoButton;
    update();
    event->accept();
    click();
}

void AdjustorArrow::click() {
    if (isEnabled())
        emit activated();
}

void AdjustorArrow::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    update();
    QWidget::enterEvent(event);
}

void AdjustorArrow::leaveEvent(QEvent* event) {
    hovered_ = false;
    update();
    QWidget::leaveEvent(event);
}

void AdjustorArrow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        pressedButton_ = Qt::NoButton;
    QWidget::changeEvent(event);
}

} // namespace vimtally
