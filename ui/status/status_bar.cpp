/*
 * Lays out and paints a row of sunken panels from a list of widths and a parallel list of texts.
 * panelRect works out the geometry for both the painting and the partial repaint after a text
 * change, so the two agree. The setters return early when nothing changes; otherwise they store
 * the value first and then ask for layout or repaint and notify. The size grip is a child widget
 * placed by hand, so it is moved again on every resize and border change.
 */
#include "ui/status/status_bar.h"

#include "ui/accessible_updates.h"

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

// Whole pixels, not a pen's lines, so that a denser screen doubles them in place.
void drawLoweredBevel(QPainter& painter, const QRect& rect) {
    painter.fillRect(rect.left(), rect.top(), rect.width(), 1, bevelShadow);
    painter.fillRect(rect.left(), rect.top(), 1, rect.height(), bevelShadow);
    // Drawn after the shadow, so the highlight takes the bottom-left and top-right corner pixels.
    painter.fillRect(rect.left(), rect.bottom(), rect.width(), 1, bevelHighlight);
    painter.fillRect(rect.right(), rect.top(), 1, rect.height(), bevelHighlight);
}

} // namespace

StatusBar::StatusBar(QWidget* parent) : QWidget(parent) {
    sizeGrip_ = new QSizeGrip(this);
    sizeGrip_->resize(sizeGrip_->sizeHint());
    placeSizeGrip();
}

QSize StatusBar::sizeHint() const {
    int width = 0;
    for (int w : widths_)
        width += w;
    // With no border this adds 2 * (0 + 1 + 2) = 6 pixels to the font's height: a bevel line and
    // the indent, above and below.
    const int height = fontMetrics().height() + 2 * (borderWidth_ + 1 + textIndent);
    return {std::max(width, sizeGrip_->width()), height};
}

void StatusBar::setPanelWidths(const QList<int>& widths) {
    if (widths == widths_)
        return;
    widths_ = widths;
    // Keeps texts_ as long as widths_, since paintEvent indexes both with the same i. Panels that
    // remain keep their text and added ones start empty.
    texts_.resize(widths.size());
    updateGeometry();
    update();
}

void StatusBar::setPanelText(int index, const QString& text) {
    if (index < 0 || index >= texts_.size() || texts_[index] == text)
        return;
    texts_[index] = text;
    update(panelRect(index));
    announceNameChange(this, index);
}

QString StatusBar::panelText(int index) const {
    if (index < 0 || index >= texts_.size())
        return {};
    return texts_[index];
}

QRect StatusBar::panelRect(int index) const {
    if (index < 0 || index >= widths_.size())
        return {};
    int left = 0;
    for (int i = 0; i < index; ++i)
        left += widths_[i];
    // With widths 100 and 50 in a bar 400 wide, the last panel starts at 100 and gets 300. In a
    // bar 80 wide it gets 0, and paintEvent skips it as empty.
    const bool last = index == widths_.size() - 1;
    const int width = last ? std::max(0, this->width() - left) : widths_[index];
    return QRect(left, borderWidth_, width, std::max(0, height() - 2 * borderWidth_));
}

void StatusBar::setColor(const QColor& color) {
    if (color == color_)
        return;
    color_ = color;
    update();
    emit colorChanged(color_);
}

void StatusBar::setBorderWidth(int width) {
    // Clamped before the comparison, so a negative width on a bar without a border emits nothing.
    width = std::max(0, width);
    if (width == borderWidth_)
        return;
    borderWidth_ = width;
    placeSizeGrip();
    updateGeometry();
    update();
    emit borderWidthChanged(borderWidth_);
}

void StatusBar::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), color_);
    painter.setFont(font());
    for (int i = 0; i < widths_.size(); ++i) {
        const QRect rect = panelRect(i);
        if (rect.isEmpty() || !rect.intersects(event->rect()))
            continue;
        drawLoweredBevel(painter, rect);
        const QRect textRect = rect.adjusted(1 + textIndent, 1, -1, -1);
        painter.setPen(palette().color(QPalette::WindowText));
        // Restoring after the text drops the clip, which would otherwise cut off the next panel's
        // bevel and text.
        painter.save();
        painter.setClipRect(textRect);
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         texts_[i]);
        painter.restore();
    }
}

void StatusBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeSizeGrip();
}

// The grip's own ChildAdded arrives while the constructor is still creating it and sizeGrip_ is
// null, hence the null test.
void StatusBar::childEvent(QChildEvent* event) {
    QWidget::childEvent(event);
    // Labels the owner adds later must not cover the grip.
    if (sizeGrip_ && event->type() == QEvent::ChildAdded && event->child() != sizeGrip_ &&
        event->child()->isWidgetType())
        sizeGrip_->raise();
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
    const QSize grip = sizeGrip_->size();
    // In a bar 400 wide, a grip of 16 covers columns 383 to 398 and leaves 399 to the bevel.
    sizeGrip_->move(width() - grip.width() - 1, height() - borderWidth_ - grip.height() - 1);
    sizeGrip_->raise();
}

} // namespace vimtally
