#include "ui/controls/color_button.h"

#include "ui/controls/shades.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <algorithm>

namespace vimtally {

namespace {

constexpr int captionMargin = 2;
constexpr int captionFlags =
    Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap | Qt::TextShowMnemonic;

bool isEnterKey(const QKeyEvent* event) {
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

} // namespace

ColorButton::ColorButton(QWidget* parent) : QAbstractButton(parent) {
    // A keyboard stop, but clicking it must not pull the focus away from a sheet.
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_faceColor = palette().color(QPalette::Button);
    m_lightShade = lightShadeOf(m_faceColor);
    m_darkShade = darkShadeOf(m_faceColor);
}

ColorButton::ColorButton(const QString& text, QWidget* parent) : ColorButton(parent) {
    setText(text);
}

ColorButton::~ColorButton() {
    delete m_hiddenShortcut;
}

void ColorButton::setFaceColor(const QColor& color) {
    if (color == m_faceColor)
        return;
    m_faceColor = color;
    m_lightShade = lightShadeOf(color);
    m_darkShade = darkShadeOf(color);
    update();
    emit faceColorChanged(color);
}

QColor ColorButton::textColor() const {
    return palette().color(QPalette::Active, QPalette::ButtonText);
}

void ColorButton::setTextColor(const QColor& color) {
    if (color == textColor())
        return;
    QPalette colors = palette();
    colors.setColor(QPalette::ButtonText, color);
    setPalette(colors);
    update();
    emit textColorChanged(color);
}

void ColorButton::setBevelSize(int size) {
    size = std::max(size, 0);
    if (size == m_bevelSize)
        return;
    m_bevelSize = size;
    m_cachedSizeHint = QSize();
    updateGeometry();
    update();
    emit bevelSizeChanged(size);
}

void ColorButton::setText(const QString& text) {
    QAbstractButton::setText(text);
    syncHiddenShortcut();
}

QSize ColorButton::sizeHint() const {
    if (m_cachedSizeHint.isValid() && m_cachedSizeHintText == text())
        return m_cachedSizeHint;
    const QFontMetrics metrics = fontMetrics();
    const QRect caption = metrics.boundingRect(QRect(0, 0, QWIDGETSIZE_MAX, QWIDGETSIZE_MAX),
                                               Qt::TextShowMnemonic, text());
    const int frame = 2 * (m_bevelSize + captionMargin);
    m_cachedSizeHint =
        QSize(caption.width() + frame + 2 * metrics.averageCharWidth(), caption.height() + frame);
    m_cachedSizeHintText = text();
    return m_cachedSizeHint;
}

QSize ColorButton::minimumSizeHint() const {
    const int frame = 2 * (m_bevelSize + captionMargin);
    return QSize(frame, frame + fontMetrics().height());
}

bool ColorButton::event(QEvent* event) {
    const bool handled = QAbstractButton::event(event);
    switch (event->type()) {
    case QEvent::Polish:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ParentChange:
        syncHiddenShortcut();
        break;
    default:
        break;
    }
    return handled;
}

void ColorButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), m_faceColor);
    const bool held = isDown();
    drawBevel(painter, rect(), m_bevelSize, held ? m_darkShade : m_lightShade,
              held ? m_lightShade : m_darkShade);

    if (hasFocus() && isEnabled()) {
        const int inset = m_bevelSize + 1;
        painter.setPen(QPen(textColor(), 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect().adjusted(inset, inset, -inset - 1, -inset - 1));
    }

    const QRect caption = captionRect();
    if (caption.isEmpty())
        return;
    if (isEnabled()) {
        drawCaption(painter, caption, textColor());
    } else {
        drawCaption(painter, caption.translated(1, 1), m_lightShade);
        drawCaption(painter, caption, m_darkShade);
    }
}

void ColorButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_leftHeld = true;
        QAbstractButton::mousePressEvent(event);
        return;
    }
    // Other buttons only show the button held down; QAbstractButton ignores them.
    m_otherButtonsHeld |= event->button();
    setDown(true);
    event->accept();
}

void ColorButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_leftHeld = false;
        const QPointer<ColorButton> self(this);
        QAbstractButton::mouseReleaseEvent(event);
        // A click handler may have deleted or disabled the button.
        if (self && isEnabled() && m_otherButtonsHeld)
            setDown(true);
        return;
    }
    m_otherButtonsHeld &= ~event->button();
    if (!m_otherButtonsHeld)
        setDown(m_leftHeld && hitButton(event->position().toPoint()));
    event->accept();
}

void ColorButton::keyPressEvent(QKeyEvent* event) {
    if (isEnterKey(event)) {
        if (!event->isAutoRepeat())
            m_enterHeld = true;
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void ColorButton::keyReleaseEvent(QKeyEvent* event) {
    if (isEnterKey(event)) {
        event->accept();
        if (!event->isAutoRepeat() && m_enterHeld) {
            m_enterHeld = false;
            click();
        }
        return;
    }
    QAbstractButton::keyReleaseEvent(event);
}

void ColorButton::focusOutEvent(QFocusEvent* event) {
    m_enterHeld = false;
    QAbstractButton::focusOutEvent(event);
}

void ColorButton::changeEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::FontChange:
        m_cachedSizeHint = QSize();
        updateGeometry();
        break;
    case QEvent::EnabledChange:
        if (!isEnabled()) {
            m_otherButtonsHeld = {};
            m_leftHeld = false;
            m_enterHeld = false;
        }
        break;
    default:
        break;
    }
    QAbstractButton::changeEvent(event);
}

void ColorButton::syncHiddenShortcut() {
    QWidget* owner = window();
    const QKeySequence key = shortcut();
    if (key.isEmpty() || owner == this) {
        if (m_hiddenShortcut)
            m_hiddenShortcut->setEnabled(false);
        return;
    }
    if (!m_hiddenShortcut) {
        m_hiddenShortcut = new QShortcut(owner);
        m_hiddenShortcut->setAutoRepeat(false);
        connect(m_hiddenShortcut, &QShortcut::activated, this,
                &ColorButton::activateFromHiddenShortcut);
    } else if (m_hiddenShortcut->parent() != owner) {
        // Reparent rather than delete: this may run while Qt walks the old owner's children.
        m_hiddenShortcut->setParent(owner);
    }
    m_hiddenShortcut->setKey(key);
    // While the button is visible its own shortcut matches; two would make the key ambiguous.
    m_hiddenShortcut->setEnabled(!isVisible());
}

void ColorButton::activateFromHiddenShortcut() {
    if (isEnabled() && !isVisible())
        click();
}

QRect ColorButton::captionRect() const {
    const int inset = m_bevelSize + captionMargin;
    const QRect area = rect().adjusted(inset, inset, -inset, -inset);
    if (area.width() <= 0 || text().isEmpty())
        return {};
    const QRect wrapped = fontMetrics().boundingRect(
        QRect(area.left(), 0, area.width(), QWIDGETSIZE_MAX), captionFlags, text());
    const int top = (height() - m_bevelSize - wrapped.height()) / 2;
    return QRect(area.left(), top, area.width(), wrapped.height());
}

void ColorButton::drawCaption(QPainter& painter, const QRect& box, const QColor& color) const {
    painter.setPen(color);
    painter.drawText(box, captionFlags, text());
}

} // namespace vimtally
