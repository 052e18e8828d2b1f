#include "ui/pages/help_page.h"

#include "ui/controls/rect_shape.h"
#include "ui/help/adjustor.h"
#include "ui/help/help_text.h"
#include "ui/help/scrolling_credits.h"
#include "ui/pages/design.h"
#include "ui/pages/page_parts.h"

namespace vimtally {

HelpPage::HelpPage(QWidget* page) {
    sh5 = pageBackground(page, design::fuchsia);
    Shape4 = filledBox(page, {896, 128, 225, 306}, design::black);
    spdshape = filledBox(page, {880, 136, 233, 290}, design::white);
    spdshape->setToolTip(QStringLiteral("Change Speed of\nScrolling Help\nHigher is Slower"));

    helper = new ScrollingCredits(page);
    helper->setGeometry(9, 8, 833, 550);
    helper->setCreditsFont(design::windowFont());
    helper->setBackgroundColor(design::white);
    helper->setBorderColor(design::black);
    helper->setShowBorder(true);
    helper->setInterval(10);
    helper->setCredits(helpLines());

    twist = new Adjustor(page);
    twist->setGeometry(962, 248, 65, 57);
    twist->setRange(10, 100);
    twist->setSmallAdjustment(5);
    twist->setBigAdjustment(10);
    twist->setWantSpecial(true);
}

} // namespace vimtally
