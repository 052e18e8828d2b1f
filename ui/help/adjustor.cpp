/*
 * A number setting in which arrow clicks, typed digits and callers' requests all meet in
 * requestPosition, which refuses a position or stores, shows, announces and signals it.
 * showPosition brings the box and the arrows in line with the position, the range and the steps,
 * so every change to one of these must be followed by it. Key releases in the number box arrive
 * through an event filter.
 */
#include "ui/help/adjustor.h"

#include "ui/accessible_updates.h"
#include "ui/help/adjustor_arrow.h"
#include "ui/whole_pixel_lines.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <algorithm>
#include <qdrawutil.h>

namespace vimtally {
namespace {

constexpr int borderWidth = 2;
constexpr int margin = 1;
// Kept free on each side for the panel's edge and a gap: 2 + 1 = 3 pixels.
constexpr int inset = borderWidth + margin;

} // namespace

Adjustor::Adjustor(QWidget* parent)
    : QWidget(parent), fineUp_(new AdjustorArrow(AdjustorArrow::Direction::Up, this)),
      fineDown_(new AdjustorArrow(AdjustorArrow::Direction::Down, this)),
      coarseUp_(new AdjustorArrow(AdjustorArrow::Direction::Up, this)),
      coarseDown_(new AdjustorArrow(AdjustorArrow::Direction::Down, this)),
      numberBox_(new QLineEdit(this)) {
    const QString fine = QStringLiteral("Fine Adjustment");
    const QString coarse = QStringLiteral("Coarse Adjustment");
    fineUp_->setToolTip(fine);
    fineDown_->setToolTip(fine);
    coarseUp_->setToolTip(coarse);
    coarseDown_->setToolTip(coarse);
    // The lambdas read the step when the arrow is clicked, so a later change of step needs no new
    // connection.
    connect(fineUp_, &AdjustorArrow::activated, this, [this] { stepBy(smallAdjustment_); });
    connect(fineDown_, &AdjustorArrow::activated, this, [this] { stepBy(-smallAdjustment_); });
    connect(coarseUp_, &AdjustorArrow::activated, this, [this] { stepBy(bigAdjustment_); });
    connect(coarseDown_, &AdjustorArrow::activated, this, [this] { stepBy(-bigAdjustment_); });

    numberBox_->setFrame(false);
    numberBox_->setMaxLength(3);
    numberBox_->setAlignment(Qt::AlignCenter);
    numberBox_->setAutoFillBackground(true);
    numberBox_->installEventFilter(this);
    // Giving the adjustor focus puts it in the number box, where typing is handled.
    setFocusProxy(numberBox_);
    colourNumberBox();

    // Sets the first arrow states too: at position 0 in 0..100 both down arrows start disabled.
    showPosition();
    layOutParts();
}

void Adjustor::setRange(int minimum, int maximum) {
    if (minimum > maximum || (minimum == minimum_ && maximum == maximum_))
        return;
    minimum_ = minimum;
    maximum_ = maximum;
    const int old = position_;
    // With position 80, a new range of 0..50 gives 50. The display is refreshed even when the
    // position stays, because the new limits may enable or disable arrows.
    position_ = std::clamp(position_, minimum, maximum);
    showPosition();
    if (position_ != old)
        announceValueChange(this, position_);
}

void Adjustor::setSmallAdjustment(int step) {
    if (step == smallAdjustment_)
        return;
    smallAdjustment_ = step;
    // A different step can change which arrows still have room to move.
    showPosition();
}

void Adjustor::setBigAdjustment(int step) {
    if (step == bigAdjustment_)
        return;
    bigAdjustment_ = step;
    showPosition();
}

bool Adjustor::requestPosition(int position) {
    // Refused before anything is shown, so text typed into the number box stays as it is.
    if (position < minimum_ || position > maximum_)
        return false;
    // Stored and shown before anyone is told, so a slot that reads position() gets the new value.
    position_ = position;
    showPosition();
    announceValueChange(this, position_);
    emit adjusted(position);
    return true;
}

void Adjustor::setWantSpecial(bool want) {
    if (want == wantSpecial_)
        return;
    wantSpecial_ = want;
}

QWidget* Adjustor::fineUpButton() const {
    return fineUp_;
}
QWidget* Adjustor::fineDownButton() const {
    return fineDown_;
}
QWidget* Adjustor::coarseUpButton() const {
    return coarseUp_;
}
QWidget* Adjustor::coarseDownButton() const {
    return coarseDown_;
}

QSize Adjustor::sizeHint() const {
    const QFontMetrics metrics = fontMetrics();
    const int column = AdjustorArrow::columnWidth;
    const int digits = metrics.horizontalAdvance(QStringLiteral("000"));
    // Two rows of text high, as the arrows of a pair are stacked. With digits 21 px wide and a
    // font 13 px high this gives 6 + 20 + 21 + 6 = 53 by 6 + 26 + 4 = 36.
    return QSize(2 * inset + 2 * column + digits + 6, 2 * inset + 2 * metrics.height() + 4);
}

void Adjustor::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The platform's panel is drawn in one-pixel lines: made at the normal density and doubled
    // on a denser screen, so its edges stay sharp and in place.
    drawAtNormalDensity(painter, rect(), [this](QPainter& normal) {
        qDrawWinPanel(&normal, rect(), palette(), true, &palette().brush(QPalette::Button));
    });
}

void Adjustor::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOutParts();
}

void Adjustor::keyPressEvent(QKeyEvent* event) {
    // Keys the number box leaves alone reach us; the special ones end here.
    if (isSpecialKey(event)) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void Adjustor::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The number box has a background colour set on it explicitly, so it has to be derived again
    // from the new palette.
    if (event->type() == QEvent::PaletteChange)
        colourNumberBox();
    else if (event->type() == QEvent::FontChange)
        layOutParts();
}

bool Adjustor::eventFilter(QObject* watched, QEvent* event) {
    // Taken on release because the box's text then already holds the typed character. The event is
    // not swallowed here.
    if (watched == numberBox_ && event->type() == QEvent::KeyRelease)
        numberBoxKeyReleased();
    return QWidget::eventFilter(watched, event);
}

bool Adjustor::focusNextPrevChild(bool next) {
    // While the special keys are kept, Tab and Shift+Tab move no focus: refused here (the number
    // box asks its parent), Qt hands them to the number box, which leaves them to keyPressEvent.
    return !wantSpecial_ && QWidget::focusNextPrevChild(next);
}

void Adjustor::stepBy(int amount) {
    // A step that would leave the range is refused whole, not shortened to the limit.
    requestPosition(position_ + amount);
    numberBox_->setFocus(Qt::OtherFocusReason);
}

void Adjustor::numberBoxKeyReleased() {
    const QString text = numberBox_->text();
    // An emptied box keeps the old position, so the user can clear it and type a new number.
    if (text.isEmpty())
        return;
    bool isNumber = false;
    const int typed = text.toInt(&isNumber);
    // Too large a number becomes the maximum, and text that is no number the minimum. A number
    // below the minimum is passed on and refused: in a range of 10..100 a typed 5 stays in the
    // box, so that 50 can still be completed.
    requestPosition(std::min(isNumber ? typed : minimum_, maximum_));
}

void Adjustor::showPosition() {
    numberBox_->setText(QString::number(position_));
    // An arrow is enabled only if a full step fits: at 95 in 0..100, with steps 1 and 10, fine up
    // works but coarse up does not, as 105 is beyond the maximum.
    fineUp_->setEnabled(position_ + smallAdjustment_ <= maximum_);
    fineDown_->setEnabled(position_ - smallAdjustment_ >= minimum_);
    coarseUp_->setEnabled(position_ + bigAdjustment_ <= maximum_);
    coarseDown_->setEnabled(position_ - bigAdjustment_ >= minimum_);
}

void Adjustor::layOutParts() {
    const QRect inner = rect().adjusted(inset, inset, -inset, -inset);
    const int column = AdjustorArrow::columnWidth;
    const int upper = inner.height() / 2;
    // The lower arrow takes the odd pixel: a height of 27 splits into 13 and 14, leaving no gap.
    const int lower = inner.height() - upper;
    fineUp_->setGeometry(inner.left(), inner.top(), column, upper);
    fineDown_->setGeometry(inner.left(), inner.top() + upper, column, lower);
    // QRect::right() is the last column inside the rectangle, hence the + 1.
    const int coarseLeft = inner.right() + 1 - column;
    coarseUp_->setGeometry(coarseLeft, inner.top(), column, upper);
    coarseDown_->setGeometry(coarseLeft, inner.top() + upper, column, lower);
    // The box gets what the two columns leave; the width is held at 0 when the adjustor is
    // narrower than both.
    numberBox_->setGeometry(inner.left() + column, inner.top(),
                            std::max(0, inner.width() - 2 * column), inner.height());
}

void Adjustor::colourNumberBox() {
    QPalette boxColours = numberBox_->palette();
    // Base is the colour a line edit fills itself with; the button colour makes it blend into the
    // panel.
    boxColours.setColor(QPalette::Base, palette().color(QPalette::Button));
    numberBox_->setPalette(boxColours);
}

bool Adjustor::isSpecialKey(const QKeyEvent* event) const {
    if (!wantSpecial_)
        return false;
    // Only the key counts, not its modifiers, so Ctrl+Left is special as well.
    switch (event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        return true;
    default:
        return false;
    }
}

} // namespace vimtally
