/*
 * Shows the week's score and runs its two closing steps, calculating the week and deleting its
 * marks. Each click calls the function of the same name in vimtally on the week; the controls are
 * not touched there but follow in showWeekEnd, which reads the score, the offered buttons and the
 * note from the week-end model whenever it signals a change. calculateWeek and deleteMarks then
 * announce the result in words. All the controls are made in the constructor, so the other methods
 * use them without checking.
 */
#include "ui/pages/main_page.h"

#include "record/failure_text.h"
#include "record/score.h"
#include "record/week.h"
#include "record/week_rules.h"
#include "ui/announcer.h"
#include "ui/controls/bevel_frame.h"
#include "ui/controls/color_button.h"
#include "ui/controls/hot_label.h"
#include "ui/controls/outlined_label.h"
#include "ui/controls/picture.h"
#include "ui/controls/rect_shape.h"
#include "ui/pages/design.h"
#include "ui/pages/page_parts.h"
#include "ui/week_end_model.h"

#include <QLabel>

namespace vimtally {

namespace {

// The button starts disabled; showWeekEnd, run at the end of the constructor, enables it if the
// week offers it.
ColorButton* weekButton(QWidget* page, const char* name, const QString& caption, QRect box,
                        const QString& hint) {
    auto* button = new ColorButton(page);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(box);
    button->setText(caption);
    button->setBevelSize(4);
    button->setFaceColor(page->palette().color(QPalette::Button));
    button->setToolTip(hint);
    button->setEnabled(false);
    return button;
}

// Integer halves, each rounded down: a 289 wide button in a 1200 wide window goes to 600 - 144 =
// 456. The height on the page is left alone.
void centre(QWidget* control, int outerWidth) {
    control->move(outerWidth / 2 - control->width() / 2, control->y());
}

} // namespace

MainPage::MainPage(Week& week, QWidget* parent)
    : QWidget(parent), week_(week), weekEnd_(new WeekEndModel(week.weekEnd, this)) {
    setObjectName(QStringLiteral("TabSheet1"));
    background_ = pageBackground(this, "sh1", design::white);

    title_ =
        outlinedLabel(this, "title", QStringLiteral("Vimtally"), {368, 136, 361, 89},
                      design::font(QStringLiteral("Tahoma"), 67, true, true), design::purple, 2);
    scoreDisplay_ =
        outlinedLabel(this, "Gcap", QStringLiteral("000000"), {448, 213, 233, 89},
                      design::font(QStringLiteral("Tahoma"), 53, true), design::yellow, 3);
    scoreDisplay_->setAccessibleName(QStringLiteral("Week score"));

    scoreFrame_ = new BevelFrame(this);
    scoreFrame_->setObjectName(QStringLiteral("surround"));
    scoreFrame_->setGeometry(568, 96, 529, 385);
    scoreFrame_->setColor(design::yellow);
    scoreFrame_->setBevelWidth(6);
    scoreFrame_->setBandWidth(6);

    makerLink_ = new HotLabel(this);
    makerLink_->setObjectName(QStringLiteral("PJHotLabel1"));
    makerLink_->setValidating(false); // checked once the window is built
    makerLink_->setUrl(QString::fromLatin1(makerAddress));
    makerLink_->move(328, 488);
    makerLink_->setFont(design::font(QStringLiteral("Arial Black"), 32, false, false, true));
    // Copied after setFont has run, so the highlighted link differs in colour and not in font.
    makerLink_->setHighlightFont(makerLink_->font());
    makerLink_->setHighlightColor(design::maroon);
    makerLink_->setToolTip(QStringLiteral("Author's WebSite"));
    connect(makerLink_, &HotLabel::failed, this, &MainPage::failed);

    backBendPicture_ = new Picture(QStringLiteral(":/pictures/backbend.pixels"), this);
    backBendPicture_->setObjectName(QStringLiteral("Image1"));
    backBendPicture_->setGeometry(48, 224, 273, 129);
    leapPicture_ = new Picture(QStringLiteral(":/pictures/leap.pixels"), this);
    leapPicture_->setObjectName(QStringLiteral("Image2"));
    leapPicture_->setGeometry(864, 224, 217, 129);

    calculateButton_ =
        weekButton(this, "totalise", QStringLiteral("&Calculate"), {400, 304, 289, 33},
                   QStringLiteral("Calculate Score for Week\nMonday to Sunday."));
    deleteButton_ = weekButton(this, "erase1", QStringLiteral("Delete"), {400, 352, 289, 33},
                               QStringLiteral("Delete Choices at\nEnd of Week"));
    QWidget::setTabOrder(calculateButton_, deleteButton_);
    connect(calculateButton_, &ColorButton::clicked, this, &MainPage::calculateWeek);
    connect(deleteButton_, &ColorButton::clicked, this, &MainPage::deleteMarks);

    // Beyond the design, in the frame's free band under Delete, where the eye goes after
    // Calculate: shown only when the week joined nothing.
    weekNotKeptNote_ = new QLabel(
        QStringLiteral("Not added to the weekly totals: only a week above zero joins them."), this);
    weekNotKeptNote_->setObjectName(QStringLiteral("weekNotKeptNote"));
    weekNotKeptNote_->setGeometry(360, 394, 369, 48);
    weekNotKeptNote_->setFont(design::font(QStringLiteral("Tahoma"), 15, true));
    weekNotKeptNote_->setAlignment(Qt::AlignCenter);
    weekNotKeptNote_->setWordWrap(true);
    weekNotKeptNote_->hide();

    connect(weekEnd_, &WeekEndModel::changed, this, &MainPage::showWeekEnd);
    // The signal tells of later changes only, so the state at opening is read once here.
    showWeekEnd();
}

// The score shows even when keeping it in the weekly totals fails; what the screen then shows in
// three places is said at once to a reader.
void MainPage::calculateWeek() {
    bool counted = false;
    // The qualified name is needed, because this method hides the free function of the same name.
    // `counted` is assigned only if the call returns, so it stays false on a failure, which ends
    // here with its message and no announcement.
    if (const std::optional<std::string> failure =
            failureOf([&] { counted = vimtally::calculateWeek(week_); })) {
        emit failed(QString::fromStdString(*failure));
        return;
    }
    // No failure, yet nothing was counted: no signal is sent and nothing is said.
    if (!counted)
        return;
    emit weekCalculated();
    // Read after the calculation, as is the running total below, so the spoken numbers are the new
    // ones. A score of 0 or less takes the wording for a week not added.
    const std::int32_t score = week_.weekEnd.score();
    const QString scored =
        QStringLiteral("Week score %1").arg(QString::fromStdString(scoreText(score)));
    announce(this, score > 0
                       ? scored + QStringLiteral(", added to the weekly totals; running total %1")
                                      .arg(QString::fromStdString(
                                          scoreText(week_.weeklyTotals.runningTotal())))
                       : scored + QStringLiteral(", not added to the weekly totals: only a "
                                                 "week above zero joins them"));
}

void MainPage::deleteMarks() {
    if (!vimtally::deleteMarks(week_))
        return;
    // The score is read after the deletion, so the message gives what the week holds now.
    announce(this, QStringLiteral("Marks deleted; week score %1")
                       .arg(QString::fromStdString(scoreText(week_.weekEnd.score()))));
}

void MainPage::showWeekEnd() {
    scoreDisplay_->setText(QString::fromStdString(scoreText(weekEnd_->score())));
    // A button that is offered is enabled before one that is not is disabled, so that a focused
    // button going off hands the keyboard on to the other (Calculate's to Delete).
    const std::pair<ColorButton*, bool> offered[] = {
        {calculateButton_, weekEnd_->calculateOffered()},
        {deleteButton_, weekEnd_->deleteOffered()}};
    for (const auto& [button, on] : offered)
        if (on)
            button->setEnabled(true);
    for (const auto& [button, on] : offered)
        if (!on)
            button->setEnabled(false);
    // Three cases: a counted week of 0 or less shows the note; a counted week of 12 hides it; a
    // week not counted hides it whatever its score.
    weekNotKeptNote_->setVisible(weekEnd_->counted() && weekEnd_->score() <= 0);
}

void MainPage::applyStartupColours() {
    title_->setFontColor(design::lightColour);
    background_->setFillColor(design::lightColour);
    scoreFrame_->setColor(design::lightColour);
    calculateButton_->setFaceColor(design::lightColour);
    deleteButton_->setFaceColor(design::lightColour);
}

// The frame has to be centred before the pictures, which take their places from it with a gap of
// 20. In a 1200 wide window the 529 wide frame goes to 336, the left picture (273 wide) to 43 and
// the right one to 885.
void MainPage::centreItems(int windowOuterWidth) {
    for (QWidget* item : std::initializer_list<QWidget*>{
             title_, scoreDisplay_, calculateButton_, deleteButton_, weekNotKeptNote_, scoreFrame_})
        centre(item, windowOuterWidth);
    backBendPicture_->move(scoreFrame_->x() - backBendPicture_->width() - 20,
                           backBendPicture_->y());
    leapPicture_->move(scoreFrame_->x() + scoreFrame_->width() + 20, leapPicture_->y());
}

void MainPage::centreLink(int windowOuterWidth) {
    centre(makerLink_, windowOuterWidth);
}

void MainPage::startCheckingLink() {
    makerLink_->setValidating(true);
}

} // namespace vimtally
