#include "ui/pages/sheet_page.h"

#include "ui/controls/color_button.h"
#include "ui/pages/design.h"
#include "ui/pages/page_parts.h"
#include "ui/sheet/sheet_widget.h"

#include <QLabel>
#include <QPlainTextEdit>

namespace vimtally {

SheetPage::SheetPage(QWidget* page, Sheet& sheet, const Design& design) {
    background = pageBackground(page, design::fuchsia);
    panel = filledBox(page, {880, 8, 257, 465}, design::black);

    readOut = new QLabel(page);
    readOut->move(876, 483);
    readOut->setFont(design::font(QStringLiteral("Arial Black"), 19));
    readOut->setAttribute(Qt::WA_TranslucentBackground);

    grid = new SheetWidget(sheet, page);
    grid->setGeometry(2, 0, 839, 473);
    grid->setFont(design::windowFont());
    grid->setCellColor(design::white);
    grid->setTitleColor(design.titleColor);

    armButton = new ColorButton(page);
    armButton->setGeometry(design.armButtonLeft, 480, 721, 33);
    armButton->setText(QStringLiteral("Click Each Time to Select"));
    armButton->setBevelSize(4);
    armButton->setFont(design::windowFont());
    armButton->setTextColor(design::yellow);
    armButton->setFaceColor(design::maroon);
    armButton->setToolTip(QStringLiteral("Click this Button each Time\nBefore Making a Choice"));

    instructions = new QPlainTextEdit(page);
    instructions->setGeometry(864, 16, 265, 449);
    instructions->setReadOnly(true);
    instructions->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    instructions->setPlainText(QStringLiteral("To Make a Selection\nClick on Maroon Button then\n"
                                              "Click into Cell that\nIntersects Day Column\n"
                                              "and Item Choice Row"));

    QWidget::setTabOrder(grid, armButton);
    QWidget::setTabOrder(armButton, instructions);
}

} // namespace vimtally
