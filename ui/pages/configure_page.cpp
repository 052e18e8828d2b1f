/*
 * Lays out the page of item editors, weekly totals and running total, and turns the user's
 * deletes, clears and undos into changes of the week's record. Each of those changes runs through
 * changeWeeklyTotals, which reports a refusal through failed; the running total comes back through
 * the model's signals rather than being set by the code that made the change. The controls exist
 * only after build, so what arrives earlier (the running total's place, the start-up colours, the
 * week to scroll to) waits in plain members that build, or the first show, then applies.
 */
#include "ui/pages/configure_page.h"

#include "record/failure_text.h"
#include "record/score.h"
#include "record/week.h"
#include "ui/chart/weekly_totals_chart.h"
#include "ui/controls/outlined_label.h"
#include "ui/controls/rect_shape.h"
#include "ui/line_editor/line_editor.h"
#include "ui/pages/design.h"
#include "ui/pages/page_parts.h"
#include "ui/question_box.h"
#include "ui/weekly_totals_model.h"
#include "ui/whole_text_delegate.h"

#include <QKeyEvent>
#include <QListView>
#include <QMenu>

namespace vimtally {

namespace {

OutlinedLabel* totalLabel(QWidget* page, const char* name, const QString& text, QRect box) {
    return outlinedLabel(page, name, text, box, design::font(QStringLiteral("Tahoma"), 35, true),
                         design::yellow, 3);
}

LineEditor* itemEditor(QWidget* page, const char* name, int left, ItemList& items) {
    auto* editor = new LineEditor(items, page);
    editor->setObjectName(QLatin1String(name));
    editor->setGeometry(left, 8, 241, 569);
    editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return editor;
}

void setBackground(QWidget* control, const QColor& colour) {
    QPalette colours = control->palette();
    colours.setColor(QPalette::Base, colour);
    control->setPalette(colours);
}

} // namespace

// The model is made and connected here, before any control exists, so that a total loaded while
// the page is unbuilt still fixes where its label will stand. The slots check for the label
// themselves.
ConfigurePage::ConfigurePage(Week& week, QWidget* parent)
    : LazyPage(parent), week_(week), weeklyTotals_(new WeeklyTotalsModel(week.weeklyTotals, this)) {
    setObjectName(QStringLiteral("TabSheet4"));
    weeklyTotals_->setRowHeight(30);
    connect(weeklyTotals_, &WeeklyTotalsModel::runningTotalChanged, this,
            &ConfigurePage::showRunningTotal);
    connect(weeklyTotals_, &WeeklyTotalsModel::runningTotalLoaded, this,
            &ConfigurePage::placeRunningTotal);
}

void ConfigurePage::build() {
    background_ = pageBackground(this, "sh4", design::fuchsia);
    totalPanelShadow_ = filledBox(this, "Shape5", {944, 128, 210, 306}, design::black);
    totalPanel_ = filledBox(this, "Shape6", {936, 136, 209, 290}, design::white);

    runningTotalDisplay_ =
        totalLabel(this, "runcap", QStringLiteral("000000"), {970, 309, 167, 52});
    runningTotalDisplay_->setAccessibleName(QStringLiteral("Running total"));
    // Catches up with changes signalled before the label existed, which showRunningTotal dropped;
    // the next line likewise applies the left edge that placeRunningTotal kept.
    showRunningTotal(weeklyTotals_->runningTotal());
    runningTotalDisplay_->move(runningTotalLeft_, runningTotalDisplay_->y());
    runningCaption_ = totalLabel(this, "title2", QStringLiteral("Running"), {964, 189, 161, 52});
    totalCaption_ = totalLabel(this, "title3", QStringLiteral("  Total"), {968, 245, 161, 52});

    const char* editorNames[] = {"Memhealth", "Memindulge", "Memexercise"};
    // The editors stand 264 pixels apart: indexes 0, 1 and 2 give left edges of 8, 272 and 536.
    // Each index also picks the object name and the slot in itemEditors_, so it must stay below 3.
    for (const Category& category : categories)
        itemEditors_[category.index] =
            itemEditor(this, editorNames[category.index],
                       8 + 264 * static_cast<int>(category.index), week_.items(category));

    weeklyTotalsList_ = new QListView(this);
    weeklyTotalsList_->setObjectName(QStringLiteral("keeper"));
    weeklyTotalsList_->setGeometry(792, 8, 113, 553);
    weeklyTotalsList_->setFont(design::font(QStringLiteral("Arial Black"), 21));
    weeklyTotalsList_->setUniformItemSizes(true);
    weeklyTotalsList_->setSelectionMode(QAbstractItemView::SingleSelection);
    weeklyTotalsList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    weeklyTotalsList_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    weeklyTotalsList_->setItemDelegate(new WholeTextDelegate(weeklyTotalsList_));
    QPalette colours = weeklyTotalsList_->palette();
    colours.setColor(QPalette::Base, design::black);
    colours.setColor(QPalette::Text, design::yellow);
    weeklyTotalsList_->setPalette(colours);
    // Lets eventFilter see the list's key presses before the list does, which is how Delete
    // reaches the page.
    weeklyTotalsList_->installEventFilter(this);

    weeklyTotalsMenu_ = new QMenu(weeklyTotalsList_);
    weeklyTotalsMenu_->setObjectName(QStringLiteral("pop"));
    clearWeeklyTotals_ = weeklyTotalsMenu_->addAction(QStringLiteral("Weekly Totals List Clear"));
    clearWeeklyTotals_->setObjectName(QStringLiteral("WeeklyListClear1"));
    weeklyTotalsList_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(weeklyTotalsList_, &QWidget::customContextMenuRequested, this, [this](QPoint at) {
        weeklyTotalsMenu_->popup(weeklyTotalsList_->viewport()->mapToGlobal(at));
    });
    connect(clearWeeklyTotals_, &QAction::triggered, this, &ConfigurePage::clearWeeklyTotals);
    // Beyond the design: a Clear or Delete by hand can be taken back until the close.
    weeklyTotalsMenu_->addSeparator();
    undoWeeklyTotals_ = weeklyTotalsMenu_->addAction(QStringLiteral("&Undo"));
    undoWeeklyTotals_->setObjectName(QStringLiteral("weeklyTotalsUndo"));
    undoWeeklyTotals_->setShortcut(QKeySequence::Undo);
    // With this context the shortcut works only while a widget holding the action has the focus,
    // so the action is added to the list as well as to the menu.
    undoWeeklyTotals_->setShortcutContext(Qt::WidgetShortcut);
    weeklyTotalsList_->addAction(undoWeeklyTotals_);
    connect(undoWeeklyTotals_, &QAction::triggered, this, &ConfigurePage::takeBackWeeklyTotals);
    // canTakeBack is asked again at each signalled change of the running total, and once here for
    // the state at building.
    const auto offerUndo = [this] {
        undoWeeklyTotals_->setEnabled(week_.weeklyTotals.canTakeBack());
    };
    connect(weeklyTotals_, &WeeklyTotalsModel::runningTotalChanged, undoWeeklyTotals_, offerUndo);
    offerUndo();

    // Beyond the design: the weeks at a glance, in the free place below the running total.
    weeklyTotalsChart_ = new WeeklyTotalsChart(this);
    weeklyTotalsChart_->setObjectName(QStringLiteral("weeklyTotalsChart"));
    weeklyTotalsChart_->setGeometry(936, 440, 218, 120);
    weeklyTotalsChart_->setValueRole(WeeklyTotalsModel::ValueRole);
    weeklyTotalsChart_->setFrameColor(design::black);
    weeklyTotalsChart_->setTitleBandColor(design::titleColour);
    weeklyTotalsChart_->setPlotColor(design::lightColour);
    weeklyTotalsChart_->setBarColor(design::maroon);
    weeklyTotalsChart_->setNewestBarColor(design::fuchsia);
    weeklyTotalsChart_->setScaleColor(design::black);
    weeklyTotalsChart_->setAverageColor(design::yellow);

    weeklyTotalsList_->setModel(weeklyTotals_);
    weeklyTotalsChart_->setModel(weeklyTotals_);

    QWidget::setTabOrder(itemEditors_[0], itemEditors_[1]);
    QWidget::setTabOrder(itemEditors_[1], itemEditors_[2]);
    QWidget::setTabOrder(itemEditors_[2], weeklyTotalsList_);
    if (startupColours_)
        styleForStartup();
}

void ConfigurePage::showRunningTotal(std::int32_t total) {
    if (runningTotalDisplay_)
        runningTotalDisplay_->setText(QString::fromStdString(scoreText(total)));
}

// Placed once, when start-up reads the total: a running total of seven digits stands a little
// further left.
void ConfigurePage::placeRunningTotal(std::int32_t total) {
    // The boundary is exact: 999999 stays at 970 and 1000000 goes to 961. The place is kept even
    // when the label is not built yet, and build then uses it.
    runningTotalLeft_ = total < 1000000 ? 970 : 961;
    if (runningTotalDisplay_)
        runningTotalDisplay_->move(runningTotalLeft_, runningTotalDisplay_->y());
}

// Change is a callable that may fail; failureOf runs it and gives back a message if it did, or
// nothing. The result is true only on success, so a caller can hold back what should follow a real
// change.
template <class Change> bool ConfigurePage::changeWeeklyTotals(Change change) {
    const std::optional<std::string> refused = failureOf(change);
    if (refused)
        emit failed(QString::fromStdString(*refused));
    return !refused;
}

// The selected entry leaves the list and its value the running total; with none selected the
// list says so ("List index out of bounds (-1)").
void ConfigurePage::deleteSelectedWeek() {
    const QModelIndexList selected = weeklyTotalsList_->selectionModel()->selectedIndexes();
    // Single selection leaves at most one index to read. Without one, -1 is still passed on, so
    // that the refusal comes from the record and is shown like any other.
    const int row = selected.isEmpty() ? -1 : selected.front().row();
    // The selection is cleared only when the week went, so a refused removal leaves it in place.
    if (changeWeeklyTotals([&] { week_.weeklyTotals.removeWeek(row); }))
        weeklyTotalsList_->selectionModel()->clear();
}

// Every week and the running total go at once, so the user is asked first.
void ConfigurePage::clearWeeklyTotals() {
    const WeeklyTotals& totals = week_.weeklyTotals;
    // An empty list with a running total of 0 loses nothing, so it skips the question, though
    // clear still runs. A total other than 0 is asked about even when the list has no weeks.
    if (!totals.entries().empty() || totals.runningTotal() != 0) {
        const std::size_t weeks = totals.entries().size();
        const QString question =
            QStringLiteral("Clear the weekly totals list of its %1 %2? The running total goes "
                           "from %3 to 0.\nUndo in the list's menu (Ctrl+Z) takes the Clear back.")
                .arg(weeks)
                .arg(weeks == 1 ? QStringLiteral("week") : QStringLiteral("weeks"))
                .arg(QString::fromStdString(scoreText(totals.runningTotal())));
        if (!askYesNo(this, question))
            return;
    }
    changeWeeklyTotals([&] { week_.weeklyTotals.clear(); });
}

void ConfigurePage::takeBackWeeklyTotals() {
    changeWeeklyTotals([&] { week_.weeklyTotals.takeBack(); });
}

void ConfigurePage::showLastWeek() {
    const int count = weeklyTotals_->rowCount();
    if (count == 0)
        return;
    // Kept as a row, so 5 entries give row 4; -1 means nothing is waiting. If the list is built
    // and visible the request is met at once, otherwise showEvent meets it.
    weekToShow_ = count - 1;
    // A list not shown yet has no size to scroll in: it opens at that entry.
    if (weeklyTotalsList_ && weeklyTotalsList_->isVisible())
        showWeekAsked();
}

// Needs the list built and a row in weekToShow_; resetting it afterwards keeps later shows from
// scrolling the list again.
void ConfigurePage::showWeekAsked() {
    weeklyTotalsList_->scrollTo(weeklyTotals_->index(weekToShow_, 0),
                                QAbstractItemView::PositionAtTop);
    weekToShow_ = -1;
}

// The controls are shown and sized by now.
void ConfigurePage::showEvent(QShowEvent* event) {
    LazyPage::showEvent(event);
    if (weekToShow_ >= 0)
        showWeekAsked();
}

// The flag outlives the call: a page not built yet takes the colours at the end of build.
void ConfigurePage::applyStartupColours() {
    startupColours_ = true;
    if (isBuilt())
        styleForStartup();
}

void ConfigurePage::styleForStartup() {
    for (OutlinedLabel* caption : {runningCaption_, totalCaption_})
        caption->setFontColor(design::lightColour);
    background_->setFillColor(design::lightColour);
    totalPanel_->setFillColor(design::lightColour);
    for (LineEditor* items : itemEditors_)
        setBackground(items, design::lightColour);
}

// Delete, whatever modifier is held with it, removes the selected week; every other key keeps its
// usual effect on the list.
bool ConfigurePage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == weeklyTotalsList_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        // Returning true ends the event here, so the list itself does not get the key.
        deleteSelectedWeek();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace vimtally
