/*
 * Sets up the window's bottom bar, with date and time as panel texts and two labels laid over it
 * for the day name and the page hint. It works nothing out itself: callers push ready-made strings
 * in through the show methods, and a double click on the day name goes out as a signal.
 */
#include "ui/pages/status_strip.h"

#include "ui/pages/design.h"
#include "ui/status/clickable_label.h"

#include <QLabel>

namespace vimtally {

namespace {

constexpr int datePanel = 1;
constexpr int timePanel = 2;

} // namespace

StatusStrip::StatusStrip(QWidget* window) : StatusBar(window) {
    setObjectName(QStringLiteral("stat"));
    // The place is fixed: the strip starts at y 605 and ends at 653, 605 plus its height of 48.
    setGeometry(0, 605, 1169, height);
    setBorderWidth(4);
    setColor(design::silver);
    setFont(design::font(QStringLiteral("Arial Black"), 21));
    setPanelWidths({200, 170, 151, 60});

    dayName_ = new ClickableLabel(this);
    dayName_->setObjectName(QStringLiteral("SHOWDAY"));
    dayName_->move(4, 4);
    dayName_->setFont(design::font(QStringLiteral("Courier New"), 32, true, false, true));
    dayName_->setStyleSheet(QStringLiteral("color: black"));
    dayName_->setToolTip(QStringLiteral("DoubleClick Here to Enable\nCalculate/Delete Buttons"));
    // Stands only until showDayName replaces it.
    dayName_->setText(QStringLiteral("Wednesday"));
    // Signal joined to signal: the strip passes the double click on and leaves the response to
    // whoever is connected.
    connect(dayName_, &ClickableLabel::doubleClicked, this, &StatusStrip::dayNameDoubleClicked);

    pageHint_ = new QLabel(this);
    pageHint_->setObjectName(QStringLiteral("statcap"));
    pageHint_->move(544, 8);
    pageHint_->setFont(design::font(QStringLiteral("Arial Black"), 19));
    pageHint_->setStyleSheet(QStringLiteral("color: black"));
    pageHint_->setAttribute(Qt::WA_TranslucentBackground);
}

void StatusStrip::applyStartupColours() {
    setColor(design::lightColour);
}

void StatusStrip::showDayName(const QString& day) {
    dayName_->setText(day);
}

void StatusStrip::showDate(const QString& date) {
    setPanelText(datePanel, date);
}

void StatusStrip::showTime(const QString& time) {
    setPanelText(timePanel, time);
}

void StatusStrip::showPageHint(const QString& hint) {
    pageHint_->setText(hint);
    // Placed with move() alone, the hint must grow with its text to be shown whole.
    pageHint_->adjustSize();
}

} // namespace vimtally
