#include "ui/pages/status_strip.h"

#include "ui/pages/design.h"
#include "ui/status/clickable_label.h"
#include "ui/status/status_bar.h"

namespace vimtally {

StatusStrip::StatusStrip(QWidget* window) {
    stat = new StatusBar(window);
    stat->setGeometry(0, 605, 1169, height);
    stat->setBorderWidth(4);
    stat->setColor(design::silver);
    stat->setFont(design::font(QStringLiteral("Arial Black"), 21));
    stat->setPanelWidths({200, 170, 151, 60});

    SHOWDAY = new ClickableLabel(stat);
    SHOWDAY->move(4, 4);
    SHOWDAY->setFont(design::font(QStringLiteral("Courier New"), 32, true, false, true));
    SHOWDAY->setStyleSheet(QStringLiteral("color: black"));
    SHOWDAY->setToolTip(QStringLiteral("DoubleClick Here to Enable\nCalculate/Delete Buttons"));
    SHOWDAY->setText(QStringLiteral("Wednesday"));

    statcap = new QLabel(stat);
    statcap->move(544, 8);
    statcap->setFont(design::font(QStringLiteral("Arial Black"), 19));
    statcap->setStyleSheet(QStringLiteral("color: black"));
    statcap->setAttribute(Qt::WA_TranslucentBackground);
}

} // namespace vimtally
