/*
 * Shows an address as a label that fits itself to its text and opens the address on a left click.
 * Hovering switches the font and colour, and since the fonts may differ in size, entering and
 * leaving refit the widget just as a new address does. Refused addresses and failed openings are
 * both reported through failed().
 */
#include "ui/controls/hot_label.h"

#include "record/messages.h"
#include "ui/accessible_updates.h"

#include <QDesktopServices>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>

namespace vimtally {

// The highlight font starts as a copy of the current font and does not follow later changes to it.
HotLabel::HotLabel(QWidget* parent) : QWidget(parent), highlightFont_(font()) {
    setCursor(Qt::PointingHandCursor);
    fitToText();
}

void HotLabel::setUrl(const QString& url) {
    if (url == url_)
        return;
    // An empty address is accepted even while validating, which lets the label be cleared.
    if (validating_ && !url.isEmpty() && !hasKnownProtocol(url)) {
        reportUnknownProtocol(url);
        return;
    }
    url_ = url;
    fitToText();
    announceNameChange(this);
}

void HotLabel::setHighlightFont(const QFont& font) {
    if (font == highlightFont_)
        return;
    highlightFont_ = font;
    if (hovered_)
        fitToText();
}

void HotLabel::setHighlightColor(const QColor& color) {
    if (color == highlightColor_)
        return;
    highlightColor_ = color;
    if (hovered_)
        update();
}

void HotLabel::setValidating(bool validating) {
    if (validating == validating_)
        return;
    validating_ = validating;
    // The address set while building stays; only the report is owed.
    if (validating && !url_.isEmpty() && !hasKnownProtocol(url_))
        reportUnknownProtocol(url_);
}

bool HotLabel::hasKnownProtocol(const QString& url) {
    static const char* const prefixes[] = {"http://", "https://", "mailto", "file:", "ftp://"};
    for (const char* prefix : prefixes)
        if (url.startsWith(QLatin1StringView(prefix), Qt::CaseInsensitive))
            return true;
    return false;
}

QSize HotLabel::sizeHint() const {
    const QFontMetrics metrics(shownFont());
    return QSize(metrics.horizontalAdvance(url_), metrics.height());
}

QSize HotLabel::minimumSizeHint() const {
    return sizeHint();
}

void HotLabel::paintEvent(QPaintEvent*) {
    // No background: what lies beneath shows around the letters.
    QPainter painter(this);
    painter.setFont(shownFont());
    painter.setPen(hovered_ ? highlightColor_ : palette().color(QPalette::WindowText));
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, url_);
}

void HotLabel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        pressed_ = true;
    event->accept();
}

void HotLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    // The click needs both press and release inside the label. The flag is cleared first because
    // open() emits signals whose handlers may delete the label; nothing here touches it
    // afterwards.
    const bool wasPressed = pressed_;
    pressed_ = false;
    event->accept();
    if (wasPressed && rect().contains(event->position().toPoint()))
        open();
}

void HotLabel::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    fitToText();
    QWidget::enterEvent(event);
}

void HotLabel::leaveEvent(QEvent* event) {
    hovered_ = false;
    fitToText();
    QWidget::leaveEvent(event);
}

void HotLabel::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fitToText();
}

QFont HotLabel::shownFont() const {
    return hovered_ ? highlightFont_ : font();
}

// Tells a layout about the new size hint and also resizes directly, for a label outside any
// layout. The repaint is asked for separately because a new text or colour may leave the size
// unchanged.
void HotLabel::fitToText() {
    updateGeometry();
    resize(sizeHint());
    update();
}

void HotLabel::reportUnknownProtocol(const QString& url) {
    emit failed(QString::fromStdString(messages::protocolNotRecognised(url.toStdString())));
}

void HotLabel::open() {
    // Needed although a disabled label gets no clicks, because open() can also be called directly.
    if (!isEnabled())
        return;
    // An empty address opens nothing but still counts as a click.
    if (!url_.isEmpty() && !QDesktopServices::openUrl(QUrl(url_))) {
        // Like an error raised in the click, a failure ends it before the click is reported.
        emit failed(QString::fromStdString(messages::cannotAccessUrl(url_.toStdString())));
        return;
    }
    emit clicked();
}

} // namespace vimtally
