#include "ui/help/adjustor.h"

#include "ui/help/adjustor_arrow.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <algorithm>
#include <qdrawutil.h>

namespace vimtally {
namespace {

constexpr int borderWidth = 2;
constexpr int margin = 1;
constexpr int inset = borderWidth + margin;

} // namespace

Adjustor::Adjustor(QWidget* parent)
    : QWidget(parent), m_fineUp(new AdjustorArrow(AdjustorArrow::Direction::Up, this)),
      m_fineDown(new AdjustorArrow(AdjustorArrow::Direction::Down, this)),
      m_coarseUp(new AdjustorArrow(AdjustorArrow::Direction::Up, this)),
      m_coarseDown(new AdjustorArrow(AdjustorArrow::Direction::Down, this)),
      m_numberBox(new QLineEdit(this)) {
    const QString fine = QStringLiteral("Fine Adjustment");
    const QString coarse = QStringLiteral("Coarse Adjustment");
    m_fineUp->setToolTip(fine);
    m_fineDown->setToolTip(fine);
    m_coarseUp->setToolTip(coarse);
    m_coarseDown->setToolTip(coarse);
    connect(m_fineUp, &AdjustorArrow::activated, this, [this] { stepBy(m_smallAdjustment); });
    connect(m_fineDown, &AdjustorArrow::activated, this, [this] { stepBy(-m_smallAdjustment); });
    connect(m_coarseUp, &AdjustorArrow::activated, this, [this] { stepBy(m_bigAdjustment); });
    connect(m_coarseDown, &AdjustorArrow::activated, this, [this] { stepBy(-m_bigAdjustment); });

    m_numberBox->setFrame(false);
    m_numberBox->setMaxLength(3);
    m_numberBox->setAlignment(Qt::AlignCenter);
    m_numberBox->setAutoFillBackground(true);
    m_numberBox->installEventFilter(this);
    setFocusProxy(m_numberBox);
    colourNumberBox();

    showPosition();
    layOutParts();
}

void Adjustor::setRange(int minimum, int maximum) {
    if (minimum > maximum || (minimum == m_minimum && maximum == m_maximum)) {
        return;
    }
    m_minimum = minimum;
    m_maximum = maximum;
    m_position = std::clamp(m_position, minimum, maximum);
    showPosition();
    emit rangeChanged(minimum, maximum);
}

void Adjustor::setSmallAdjustment(int step) {
    if (step == m_smallAdjustment) {
        return;
    }
    m_smallAdjustment = step;
    showPosition();
    emit smallAdjustmentChanged(step);
}

void Adjustor::setBigAdjustment(int step) {
    if (step == m_bigAdjustment) {
        return;
    }
    m_bigAdjustment = step;
    showPosition();
    emit bigAdjustmentChanged(step);
}

bool Adjustor::requestPosition(int position) {
    if (position < m_minimum || position > m_maximum) {
        return false;
    }
    m_position = position;
    showPosition();
    emit adjusted(position);
    return true;
}

void Adjustor::setWantSpecial(bool want) {
    if (want == m_wantSpecial) {
        return;
    }
    m_wantSpecial = want;
    emit wantSpecialChanged(want);
}

QWidget* Adjustor::fineUpButton() const {
    return m_fineUp;
}
QWidget* Adjustor::fineDownButton() const {
    return m_fineDown;
}
QWidget* Adjustor::coarseUpButton() const {
    return m_coarseUp;
}
QWidget* Adjustor::coarseDownButton() const {
    return m_coarseDown;
}

QSize Adjustor::sizeHint() const {
    const QFontMetrics metrics = fontMetrics();
    const int column = AdjustorArrow::columnWidth;
    const int digits = metrics.horizontalAdvance(QStringLiteral("000"));
    return QSize(2 * inset + 2 * column + digits + 6, 2 * inset + 2 * metrics.height() + 4);
}

void Adjustor::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    qDrawWinPanel(&painter, rect(), palette(), true, &palette().brush(QPalette::Button));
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
    if (event->type() == QEvent::PaletteChange) {
        colourNumberBox();
    } else if (event->type() == QEvent::FontChange) {
        layOutParts();
    }
}

bool Adjustor::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_numberBox) {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            // Tab never reaches keyPressEvent: focus moves before it, so it is stopped here.
            if (isSpecialKey(key) && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)) {
                return true;
            }
        } else if (event->type() == QEvent::KeyRelease) {
            numberBoxKeyReleased();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Adjustor::stepBy(int amount) {
    requestPosition(m_position + amount);
    m_numberBox->setFocus(Qt::OtherFocusReason);
}

void Adjustor::numberBoxKeyReleased() {
    const QString text = m_numberBox->text();
    if (text.isEmpty()) {
        return;
    }
    bool isNumber = false;
    const int typed = text.toInt(&isNumber);
    requestPosition(std::min(isNumber ? typed : m_minimum, m_maximum));
}

void Adjustor::showPosition() {
    m_numberBox->setText(QString::number(m_position));
    m_fineUp->setEnabled(m_position + m_smallAdjustment <= m_maximum);
    m_fineDown->setEnabled(m_position - m_smallAdjustment >= m_minimum);
    m_coarseUp->setEnabled(m_position + m_bigAdjustment <= m_maximum);
    m_coarseDown->setEnabled(m_position - m_bigAdjustment >= m_minimum);
}

void Adjustor::layOutParts() {
    const QRect inner = rect().adjusted(inset, inset, -inset, -inset);
    const int column = AdjustorArrow::columnWidth;
    const int upper = inner.height() / 2;
    const int lower = inner.height() - upper;
    m_fineUp->setGeometry(inner.left(), inner.top(), column, upper);
    m_fineDown->setGeometry(inner.left(), inner.top() + upper, column, lower);
    const int coarseLeft = inner.right() + 1 - column;
    m_coarseUp->setGeometry(coarseLeft, inner.top(), column, upper);
    m_coarseDown->setGeometry(coarseLeft, inner.top() + upper, column, lower);
    m_numberBox->setGeometry(inner.left() + column, inner.top(),
                             std::max(0, inner.width() - 2 * column), inner.height());
}

void Adjustor::colourNumberBox() {
    QPalette boxColours = m_numberBox->palette();
    boxColours.setColor(QPalette::Base, palette().color(QPalette::Button));
    m_numberBox->setPalette(boxColours);
}

bool Adjustor::isSpecialKey(const QKeyEvent* event) const {
    if (!m_wantSpecial) {
        return false;
    }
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
