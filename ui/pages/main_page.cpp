#include "ui/pages/main_page.h"

#include "ui/controls/bevel_frame.h"
#include "ui/controls/color_button.h"
#include "ui/controls/picture.h"
#include "ui/help/hot_label.h"
#include "ui/pages/design.h"
#include "ui/pages/page_parts.h"

namespace vimtally {

namespace {

ColorButton* weekButton(QWidget* page, const QString& caption, QRect box, const QString& hint) {
    auto* button = new ColorButton(page);
    button->setGeometry(box);
    button->setText(caption);
    button->setBevelSize(4);
    button->setFaceColor(page->palette().color(QPalette::Button));
    button->setToolTip(hint);
    button->setEnabled(false);
    return button;
}

} // namespace

MainPage::MainPage(QWidget* page) {
    sh1 = pageBackground(page, design::white);

    title =
        outlinedLabel(page, QStringLiteral("Vimtally"), {368, 136, 361, 89},
                      design::font(QStringLiteral("Tahoma"), 67, true, true), design::purple, 2);
    Gcap = outlinedLabel(page, QStringLiteral("000000"), {448, 213, 233, 89},
                         design::font(QStringLiteral("Tahoma"), 53, true), design::yellow, 3);

    surround = new BevelFrame(page);
    surround->setGeometry(568, 96, 529, 385);
    surround->setColor(design::yellow);
    surround->setBevelWidth(6);
    surround->setBandWidth(6);

    PJHotLabel1 = new HotLabel(page);
    PJHotLabel1->setValidating(false); // the window tests the address once it is built
    PJHotLabel1->setUrl(QString::fromLatin1(makerAddress));
    PJHotLabel1->move(328, 488);
    PJHotLabel1->setFont(design::font(QStringLiteral("Arial Black"), 32, false, false, true));
    PJHotLabel1->setHighlightFont(PJHotLabel1->font());
    PJHotLabel1->setHighlightColor(design::maroon);
    PJHotLabel1->setToolTip(QStringLiteral("Author's WebSite"));

    Image1 = new Picture(QStringLiteral(":/pictures/backbend.jpg"), page);
    Image1->setGeometry(48, 224, 273, 129);
    Image2 = new Picture(QStringLiteral(":/pictures/leap.jpg"), page);
    Image2->setGeometry(864, 224, 217, 129);

    totalise = weekButton(page, QStringLiteral("&Calculate"), {400, 304, 289, 33},
                          QStringLiteral("Calculate Score for Week\nMonday to Sunday."));
    erase1 = weekButton(page, QStringLiteral("Delete"), {400, 352, 289, 33},
                        QStringLiteral("Delete Choices at\nEnd of Week"));
    QWidget::setTabOrder(totalise, erase1);
}

} // namespace vimtally
