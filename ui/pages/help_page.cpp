#include "ui/pages/help_page.h"

#include "ui/controls/rect_shape.h"
#include "ui/help/adjustor.h"
#include "ui/help/help_text.h"
#include "ui/help/scrolling_credits.h"
#include "ui/pages/design.h"
#include "ui/pages/page_parts.h"

namespace vimtally {

HelpPage::HelpPage(QWidget* parent) : LazyPage(parent) {
    setObjectName(QStringLiteral("TabSheet5"));
}

void HelpPage::build() {
    background_ = pageBackground(this, "sh5", design::fuchsia);
    speedPanelShadow_ = filledBox(this, "Shape4", {896, 128, 225, 306}, design::black);
    speedPanel_ = filledBox(this, "spdshape", {880, 136, 233, 290}, design::white);
    speedPanel_->setToolTip(QStringLiteral("Change Speed of\nScrolling Help\nHigher is Slower"));

    helpScroller_ = new ScrollingCredits(this);
    helpScroller_->setObjectName(QStringLiteral("helper"));
    helpScroller_->setGeometry(9, 8, 833, 550);
    helpScroller_->setCreditsFont(design::windowFont());
    helpScroller_->setBackgroundColor(design::white);
    helpScroller_->setBorderColor(design::black);
    helpScroller_->setShowBorder(true);
    helpScroller_->setInterval(10);
    helpScroller_->setCredits(helpLines());

    speedAdjustor_ = new Adjustor(this);
    speedAdjustor_->setObjectName(QStringLiteral("twist"));
    speedAdjustor_->setGeometry(962, 248, 65, 57);
    speedAdjustor_->setRange(10, 100);
    speedAdjustor_->setSmallAdjustment(5);
    speedAdjustor_->setBigAdjustment(10);
    speedAdjustor_->setWantSpecial(true);
    // What a reader calls it; the panel's hint adds how it works.
    speedAdjustor_->setAccessibleName(QStringLiteral("Scroll speed"));
    speedAdjustor_->setAccessibleDescription(QStringLiteral("Higher is Slower"));
    // Each accepted position becomes the text's step interval.
    connect(speedAdjustor_, &Adjustor::adjusted, this,
            [this] { helpScroller_->setInterval(speedAdjustor_->position()); });
    // The speed comes first to the keyboard, as before the text took it too.
    // (Qt orders the box the adjustor hands its focus to, not the adjustor itself.)
    QWidget::setTabOrder(speedAdjustor_->focusProxy(), helpScroller_);
    // The designed position is accepted while the page is built, like any other.
    speedAdjustor_->requestPosition(10);
    if (startupColours_)
        styleForStartup();
}

void HelpPage::restartHelpText() {
    ensureBuilt();
    helpScroller_->setAnimate(true);
}

void HelpPage::applyStartupColours() {
    startupColours_ = true;
    if (isBuilt())
        styleForStartup();
}

void HelpPage::styleForStartup() {
    background_->setFillColor(design::lightColour);
    speedPanel_->setFillColor(design::lightColour);
    helpScroller_->setBackgroundColor(design::lightColour);
}

} // namespace vimtally
