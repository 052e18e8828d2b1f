/*
 * Shows one sheet beside its arm button, instructions and read-out, and carries the user's actions
 * to the marking rules. The constructor only stores its arguments; the controls are made in
 * build(), and their pointers are null before it. From then on signals drive the page: the button
 * arms, a click on the sheet reports the cell reached and whether it was marked, and the release
 * disarms. The button's checked state has to be kept in step with marking_ by hand, so change the
 * two together.
 */
#include "ui/pages/sheet_page.h"

#include "record/sheet_rules.h"
#include "ui/announcer.h"
#include "ui/controls/color_button.h"
#include "ui/controls/rect_shape.h"
#include "ui/pages/design.h"
#include "ui/pages/page_parts.h"
#include "ui/sheet/sheet_widget.h"
#include "ui/text_codec.h"

#include <QLabel>
#include <QPlainTextEdit>

namespace vimtally {

// The sheet is held by reference and must outlive the page. The design is copied, but its names
// are bare pointers, so their strings must live until build() has used them.
SheetPage::SheetPage(Sheet& sheet, const Category& category, const Design& design, QWidget* parent)
    : LazyPage(parent), sheet_(sheet), marking_(sheet, category), design_(design) {
    setObjectName(QLatin1String(design.pageName));
}

void SheetPage::build() {
    // This local does not hide the namespace of the same name: before :: only namespaces, types
    // and templates are looked up, so design::black still works.
    const Design& design = design_;
    background_ = pageBackground(this, design.backgroundName, design::fuchsia);
    // Made before the instructions so that it lies behind them. It spans 880 to 1137 across and 8
    // to 473 down, the text 864 to 1129 and 16 to 465, so 8 px of black show above, below and to
    // the right.
    instructionsShadow_ = filledBox(this, design.shadowName, {880, 8, 257, 465}, design::black);

    readOut_ = new QLabel(this);
    readOut_->setObjectName(QLatin1String(design.readOutName));
    readOut_->move(876, 483);
    readOut_->setFont(design::font(QStringLiteral("Arial Black"), 19));
    readOut_->setAttribute(Qt::WA_TranslucentBackground);

    sheetView_ = new SheetWidget(sheet_, this);
    sheetView_->setObjectName(QLatin1String(design.sheetName));
    sheetView_->setGeometry(2, 0, 839, 473);
    sheetView_->setFont(design::windowFont());
    sheetView_->setCellColor(design::white);
    sheetView_->setTitleColor(design.titleColour);

    armButton_ = new ColorButton(this);
    armButton_->setObjectName(QLatin1String(design.armButtonName));
    armButton_->setGeometry(design.armButtonLeft, 480, 721, 33);
    armButton_->setText(QStringLiteral("Click Each Time to Select"));
    armButton_->setBevelSize(4);
    armButton_->setFont(design::windowFont());
    armButton_->setTextColor(design::yellow);
    armButton_->setFaceColor(design::maroon);
    armButton_->setToolTip(QStringLiteral("Click this Button each Time\nBefore Making a Choice"));
    // Checked while the sheet is armed, for a reader to say so and the eye to see it pressed in.
    armButton_->setCheckable(true);
    // Read from marking_ rather than assumed, so that button and marking agree from the start.
    armButton_->setChecked(marking_.isArmed());

    instructions_ = new QPlainTextEdit(this);
    instructions_->setObjectName(QLatin1String(design.instructionsName));
    instructions_->setGeometry(864, 16, 265, 449);
    instructions_->setReadOnly(true);
    instructions_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    instructions_->setPlainText(QStringLiteral("To Make a Selection\nClick on Maroon Button then\n"
                                               "Click into Cell that\nIntersects Day Column\n"
                                               "and Item Choice Row"));

    QWidget::setTabOrder(sheetView_, armButton_);
    QWidget::setTabOrder(armButton_, instructions_);

    connect(armButton_, &ColorButton::clicked, this, &SheetPage::arm);
    connect(sheetView_, &SheetWidget::clicked, this, &SheetPage::showReadOutAndPark);
    connect(sheetView_, &SheetWidget::released, this, &SheetPage::disarm);
    connect(sheetView_, &SheetWidget::cursorMoved, this, &SheetPage::showReadOut);
    connect(sheetView_, &SheetWidget::undone, this,
            [this](CellPos cell) { tellRestored(cell, QStringLiteral("undone")); });
    connect(sheetView_, &SheetWidget::redone, this,
            [this](CellPos cell) { tellRestored(cell, QStringLiteral("redone")); });
    // Colours asked for before the page was built were only noted in the flag. They are applied
    // last because the styling touches several of the controls made above.
    if (startupColours_)
        styleForStartup();
}

// One arming gives one mark: the arm button arms, the release of the press that marks disarms.
void SheetPage::arm() {
    marking_.arm();
    armButton_->setChecked(true); // a click on a checked button would uncheck it
}

void SheetPage::disarm() {
    marking_.released();
    armButton_->setChecked(false);
}

// The read-out names the cell just reached; parking then makes the next press on any day cell,
// that one included, raise the select-cell event again.
void SheetPage::showReadOutAndPark() {
    // Called before anything is shown or announced, since its result names the cell and says
    // whether a mark was made.
    const SheetMarking::Reached reached = marking_.cellReached();
    showReadOut(reached.cell);
    if (reached.marked)
        announce(this, cellName(reached.cell) + QStringLiteral(", marked"));
}

void SheetPage::showReadOut(CellPos cell) {
    readOut_->setText(QString::fromStdString(readOutText(cell)));
    // The label was placed with move() alone, so it must be resized to each new text or a longer
    // one would be cut off.
    readOut_->adjustSize();
}

void SheetPage::tellRestored(CellPos cell, const QString& how) {
    showReadOut(cell);
    const QString text = displayText(sheet_.cell(cell.col, cell.row)).trimmed();
    // The sheet is read when the signal arrives, and a cell of nothing but spaces is told as
    // blank. The three texts go into one arg() call, which fills the places in a single pass, so a
    // cell text containing "%2" is not taken for a place.
    announce(this, QStringLiteral("%1, %2, now %3")
                       .arg(cellName(cell), how, text.isEmpty() ? QStringLiteral("blank") : text));
}

// Joins the row's text in column 0 with the column's text in row 0. An empty part is dropped so
// that no stray comma is read out.
QString SheetPage::cellName(CellPos cell) const {
    QStringList parts{displayText(sheet_.cell(0, cell.row)), displayText(sheet_.cell(cell.col, 0))};
    parts.removeAll(QString());
    return parts.join(QStringLiteral(", "));
}

void SheetPage::applyStartupColours() {
    // Set even when the page is already built. If it is not, build() finds the flag and does the
    // styling then.
    startupColours_ = true;
    if (isBuilt())
        styleForStartup();
}

void SheetPage::styleForStartup() {
    background_->setFillColor(design::lightColour);
    // Changes one role in a copy of the palette, so the other colours of the text box stay as they
    // were.
    QPalette colours = instructions_->palette();
    colours.setColor(QPalette::Base, design::lightColour);
    instructions_->setPalette(colours);
    sheetView_->setCellColor(design::lightColour);
    sheetView_->setTitleColor(design::titleColour);
    sheetView_->setColWidth(0, 300);
    // Takes the sheet's width, 839 px as built, in place of the button's 721. A change to the
    // sheet's geometry must therefore come before this.
    armButton_->resize(sheetView_->width(), armButton_->height());
}

} // namespace vimtally
