/*
 * Shows an address as a line of text that changes font and colour under the mouse and opens the
 * address when clicked. The hover flag picks the font for both measuring and painting, so a change
 * that affects the shown text goes through fitToText(), which resizes the widget to it. A click is
 * a left press followed by a left release inside the label, and it leads to open(). Rejected
 * addresses and failed openings are both reported through failed().
 */
#include "ui/help/hot_label.h"

#include "record/messages.h"

#include <QDesktopServices>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>

namespace vimtally {

// The hover font starts as a copy of the label's font, and a later change of the label's own font
// does not alter it.
HotLabel::HotLabel(QWidget* parent) : QWidget(parent), m_highlightFont(font()) {
    setCursor(Qt::PointingHandCursor);
    fitToText();
}

void HotLabel::setUrl(const QString& url) {
    if (url == m_url) {
        return;
    }
    // A rejected address leaves the old one in place and emits no urlChanged. An empty address is
    // accepted, which lets a caller clear the label.
    if (m_validating && !url.isEmpty() && !hasKnownProtocol(url)) {
        reportUnknownProtocol(url);
        return;
    }
    m_url = url;
    fitToText();
    emit urlChanged(url);
}

// The new font affects the size only while the mouse is over the label; otherwise the next
// enterEvent() measures with it.
void HotLabel::setHighlightFont(const QFont& font) {
    if (font == m_highlightFont) {
        return;
    }
    m_highlightFont = font;
    if (m_hovered) {
        fitToText();
    }
    emit highlightFontChanged(font);
}

void HotLabel::setHighlightColor(const QColor& color) {
    if (color == m_highlightColor) {
        return;
    }
    m_highlightColor = color;
    // Colour does not alter the size, so a repaint is enough here.
    if (m_hovered) {
        update();
    }
    emit highlightColorChanged(color);
}

void HotLabel::setValidating(bool validating) {
    if (validating == m_validating) {
        return;
    }
    m_validating = validating;
    // The address set while building stays; only the report is owed.
    if (validating && !m_url.isEmpty() && !hasKnownProtocol(m_url)) {
        reportUnknownProtocol(m_url);
    }
}

// Compares just the start of the address, ignoring case; the rest is not checked.
bool HotLabel::hasKnownProtocol(const QString& url) {
    static const char* const prefixes[] = {"http://", "https://", "mailto", "file:", "ftp://"};
    for (const char* prefix : prefixes) {
        if (url.startsWith(QLatin1StringView(prefix), Qt::CaseInsensitive)) {
            return true;
        }
    }
    return false;
}

// Measured in the font now shown, so the hint changes when the mouse enters or leaves.
QSize HotLabel::sizeHint() const {
    const QFontMetrics metrics(shownFont());
    return QSize(metrics.horizontalAdvance(m_url), metrics.height());
}

QSize HotLabel::minimumSizeHint() const {
    return sizeHint();
}

void HotLabel::paintEvent(QPaintEvent*) {
    // No background: what lies beneath shows around the letters.
    QPainter painter(this);
    painter.setFont(shownFont());
    painter.setPen(m_hovered ? m_highlightColor : palette().color(QPalette::WindowText));
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_url);
}

void HotLabel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
    }
    event->accept();
}

void HotLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    // The flag is cleared before open() runs, so code reached through its signals finds the press
    // already finished.
    const bool wasPressed = m_pressed;
    m_pressed = false;
    event->accept();
    // Releasing outside the label cancels the click, as with a button.
    if (wasPressed && rect().contains(event->position().toPoint())) {
        open();
    }
}

void HotLabel::enterEvent(QEnterEvent* event) {
    m_hovered = true;
    fitToText();
    QWidget::enterEvent(event);
}

void HotLabel::leaveEvent(QEvent* event) {
    m_hovered = false;
    fitToText();
    QWidget::leaveEvent(event);
}

void HotLabel::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        fitToText();
    }
}

QFont HotLabel::shownFont() const {
    return m_hovered ? m_highlightFont : font();
}

// updateGeometry() tells a surrounding layout about the new hint, and resize() serves a label that
// is in no layout. The update() is still needed because a new text or font may give the same size,
// and then resize() repaints nothing.
void HotLabel::fitToText() {
    updateGeometry();
    resize(sizeHint());
    update();
}

void HotLabel::reportUnknownProtocol(const QString& url) {
    emit failed(QString::fromStdString(messages::protocolNotRecognised(url.toStdString())));
}

void HotLabel::open() {
    if (!isEnabled()) {
        return;
    }
    // With an empty address nothing is opened and clicked() is still emitted.
    if (!m_url.isEmpty() && !QDesktopServices::openUrl(QUrl(m_url))) {
        // Like an error raised in the click, a failure ends it before the click is reported.
        emit failed(QString::fromStdString(messages::cannotAccessUrl(m_url.toStdString())));
        return;
    }
    emit clicked();
}

} // namespace vimtally
