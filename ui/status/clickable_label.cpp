/*
 * Keeps a plain-text label as large as its text through changes of text and font, and turns a left
 * double-click into a signal.
 */
#include "ui/status/clickable_label.h"

#include <QEvent>
#include <QMouseEvent>

namespace vimtally {

ClickableLabel::ClickableLabel(QWidget* parent) : QLabel(parent) {
    setAutoFillBackground(false);
    setTextFormat(Qt::PlainText);
    adjustSize(); // sized to its (empty) text from the start, as after every setText
}

void ClickableLabel::setText(const QString& text) {
    QLabel::setText(text);
    // QLabel::setText() is not virtual, so a call through a QLabel pointer skips this resize.
    adjustSize();
}

void ClickableLabel::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        emit doubleClicked();
        event->accept();
        return;
    }
    QLabel::mouseDoubleClickEvent(event);
}

void ClickableLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        adjustSize();
}

} // namespace vimtally
