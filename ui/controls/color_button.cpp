/*
 * Draws a push button from one face colour and its two derived shades, and turns mouse, keyboard
 * and shortcut input into clicks. QAbstractButton handles the left button and the click itself;
 * the handlers here add the other mouse buttons, which change only the look, and Enter, which
 * clicks on release. The held flags link a press to its release and are dropped when the button is
 * disabled. A second shortcut, owned by the window, is kept in step with the caption's key, the
 * parent and the visibility.
 */
#include "ui/controls/color_button.h"

#include "ui/controls/shades.h"
#include "ui/whole_pixel_lines.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <algorithm>

namespace vimtally {

namespace {

constexpr int captionMargin = 2;
// Measuring in captionRect() and drawing in drawCaption() must share these flags, or the lines
// could break at different places.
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
    faceColor_ = palette().color(QPalette::Button);
    lightShade_ = lightShadeOf(faceColor_);
    darkShade_ = darkShadeOf(faceColor_);
}

ColorButton::~ColorButton() {
    // The shortcut is the window's child, so it would outlive the button. If the window has
    // already deleted it, the QPointer is null and this does nothing.
    delete hiddenShortcut_;
}

void ColorButton::setFaceColor(const QColor& color) {
    if (color == faceColor_)
        return;
    faceColor_ = color;
    lightShade_ = lightShadeOf(color);
    darkShade_ = darkShadeOf(color);
    update();
    emit faceColorChanged(color);
}

QColor ColorButton::textColor() const {
    // Reads the active group whatever the button's state, so the colour stays the same in an
    // inactive window.
    return palette().color(QPalette::Active, QPalette::ButtonText);
}

void ColorButton::setTextColor(const QColor& color) {
    if (color == textColor())
        return;
    QPalette colors = palette();
    colors.setColor(QPalette::ButtonText, color);
    setPalette(colors);
    update();
}

void ColorButton::setBevelSize(int size) {
    size = std::max(size, 0);
    if (size == bevelSize_)
        return;
    bevelSize_ = size;
    cachedSizeHint_ = QSize();
    updateGeometry();
    update();
}

void ColorButton::setText(const QString& text) {
    QAbstractButton::setText(text);
    syncHiddenShortcut();
}

QSize ColorButton::sizeHint() const {
    // A new text does not clear the cache, so the text it was measured for is compared too; bevel
    // and font changes reset the size instead.
    if (cachedSizeHint_.isValid() && cachedSizeHintText_ == text())
        return cachedSizeHint_;
    const QFontMetrics metrics = fontMetrics();
    const QRect caption = metrics.boundingRect(QRect(0, 0, QWIDGETSIZE_MAX, QWIDGETSIZE_MAX),
                                               Qt::TextShowMnemonic, text());
    const int frame = 2 * (bevelSize_ + captionMargin);
    // With a bevel of 4 the frame is 2 * (4 + 2) = 12, so a caption of 60 by 16 and an average
    // character of 7 give 86 by 28.
    cachedSizeHint_ =
        QSize(caption.width() + frame + 2 * metrics.averageCharWidth(), caption.height() + frame);
    cachedSizeHintText_ = text();
    return cachedSizeHint_;
}

QSize ColorButton::minimumSizeHint() const {
    const int frame = 2 * (bevelSize_ + captionMargin);
    return QSize(frame, frame + fontMetrics().height());
}

bool ColorButton::event(QEvent* event) {
    // The base class goes first, and the shortcut is then matched to the parent and visibility the
    // event leaves behind.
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
    painter.fillRect(rect(), faceColor_);
    // A checked button stays pressed in, so that a state it holds (a sheet armed) shows.
    const bool held = isDown() || isChecked();
    drawBevel(painter, rect(), bevelSize_, held ? darkShade_ : lightShade_,
              held ? lightShade_ : darkShade_);

    if (hasFocus() && isEnabled()) {
        const int inset = bevelSize_ + 1;
        drawDottedRect(painter, rect().adjusted(inset, inset, -inset - 1, -inset - 1), textColor());
    }

    const QRect caption = captionRect();
    if (caption.isEmpty())
        return;
    if (isEnabled()) {
        drawCaption(painter, caption, textColor());
    } else {
        // The light copy, one pixel down and right, must come first so that the dark one covers it
        // and the caption looks engraved.
        drawCaption(painter, caption.translated(1, 1), lightShade_);
        drawCaption(painter, caption, darkShade_);
    }
}

void ColorButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        leftHeld_ = true;
        QAbstractButton::mousePressEvent(event);
        return;
    }
    // Other buttons only show the button held down; QAbstractButton ignores them.
    otherButtonsHeld_ |= event->button();
    setDown(true);
    event->accept();
}

void ColorButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        leftHeld_ = false;
        const QPointer<ColorButton> self(this);
        // This ends the pressed look even if another mouse button is still held, so the look is
        // put back afterwards.
        QAbstractButton::mouseReleaseEvent(event);
        // A click handler may have deleted or disabled the button.
        if (self && isEnabled() && otherButtonsHeld_)
            setDown(true);
        return;
    }
    otherButtonsHeld_ &= ~event->button();
    // With left and right held, letting go of right keeps the button down only if the pointer is
    // still over it. While another of these buttons is held, nothing changes.
    if (!otherButtonsHeld_)
        setDown(leftHeld_ && hitButton(event->position().toPoint()));
    event->accept();
}

void ColorButton::keyPressEvent(QKeyEvent* event) {
    if (isEnterKey(event)) {
        // The press is only remembered and the click waits for the release, so holding Enter down
        // does not click repeatedly.
        if (!event->isAutoRepeat())
            enterHeld_ = true;
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void ColorButton::keyReleaseEvent(QKeyEvent* event) {
    if (isEnterKey(event)) {
        event->accept();
        // An Enter pressed elsewhere and released here does not click, as its press was not seen.
        // The flag is cleared before click() because a handler may delete the button, and no
        // member is touched after it.
        if (!event->isAutoRepeat() && enterHeld_) {
            enterHeld_ = false;
            click();
        }
        return;
    }
    QAbstractButton::keyReleaseEvent(event);
}

void ColorButton::focusOutEvent(QFocusEvent* event) {
    enterHeld_ = false;
    QAbstractButton::focusOutEvent(event);
}

void ColorButton::changeEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::FontChange:
        cachedSizeHint_ = QSize();
        updateGeometry();
        break;
    case QEvent::EnabledChange:
        // A disabled widget receives no mouse or key releases, so these flags would otherwise
        // still be set when it is enabled again.
        if (!isEnabled()) {
            otherButtonsHeld_ = {};
            leftHeld_ = false;
            enterHeld_ = false;
        }
        break;
    default:
        break;
    }
    QAbstractButton::changeEvent(event);
}

// Can be called at any time and as often as needed: it creates the shortcut on first need, moves
// it to a new window, and switches it off rather than deleting it when there is no key or the
// button is itself the window.
void ColorButton::syncHiddenShortcut() {
    QWidget* owner = window();
    const QKeySequence key = shortcut();
    if (key.isEmpty() || owner == this) {
        if (hiddenShortcut_)
            hiddenShortcut_->setEnabled(false);
        return;
    }
    if (!hiddenShortcut_) {
        hiddenShortcut_ = new QShortcut(owner);
        hiddenShortcut_->setAutoRepeat(false);
        connect(hiddenShortcut_, &QShortcut::activated, this,
                &ColorButton::activateFromHiddenShortcut);
    } else if (hiddenShortcut_->parent() != owner) {
        // Reparent rather than delete: this may run while Qt walks the old owner's children.
        hiddenShortcut_->setParent(owner);
    }
    hiddenShortcut_->setKey(key);
    // While the button is visible its own shortcut matches; two would make the key ambiguous.
    hiddenShortcut_->setEnabled(!isVisible());
}

void ColorButton::activateFromHiddenShortcut() {
    if (isEnabled() && !isVisible())
        click();
}

QRect ColorButton::captionRect() const {
    const int inset = bevelSize_ + captionMargin;
    const QRect area = rect().adjusted(inset, inset, -inset, -inset);
    if (area.width() <= 0 || text().isEmpty())
        return {};
    const QRect wrapped = fontMetrics().boundingRect(
        QRect(area.left(), 0, area.width(), QWIDGETSIZE_MAX), captionFlags, text());
    // Taking off one bevel lifts the caption half a bevel above the middle: a height of 40, a
    // bevel of 4 and 16 of text give 10 rather than 12.
    const int top = (height() - bevelSize_ - wrapped.height()) / 2;
    return QRect(area.left(), top, area.width(), wrapped.height());
}

void ColorButton::drawCaption(QPainter& painter, const QRect& box, const QColor& color) const {
    painter.setPen(color);
    painter.drawText(box, captionFlags, text());
}

} // namespace vimtally
