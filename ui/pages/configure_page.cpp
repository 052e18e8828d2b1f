#include "ui/pages/configure_page.h"

#include "record/sheet_rules.h"
#include "ui/chart/weekly_totals_chart.h"
#include "ui/controls/outlined_label.h"
#include "ui/controls/rect_shape.h"
#include "ui/line_editor.h"
#include "ui/pages/design.h"
#include "ui/pages/page_parts.h"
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

LineEditor* itemEditor(QWidget* page, const char* name, int left) {
    auto* editor = new LineEditor(page);
    editor->setObjectName(QLatin1String(name));
    editor->setGeometry(left, 8, 241, 569);
    editor->setLineWrapMode(QPlainTextEdit::NoWrap);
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

ConfigurePage::ConfigurePage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TabSheet4"));
    background_ = pageBackground(this, "sh4", design::fuchsia);
    totalPanelShadow_ = filledBox(this, "Shape5", {944, 128, 210, 306}, design::black);
    totalPanel_ = filledBox(this, "Shape6", {936, 136, 209, 290}, design::white);

    runningTotalDisplay_ =
        totalLabel(this, "runcap", QStringLiteral("000000"), {970, 309, 167, 52});
    runningCaption_ = totalLabel(this, "title2", QStringLiteral("Running"), {964, 189, 161, 52});
    totalCaption_ = totalLabel(this, "title3", QStringLiteral("  Total"), {968, 245, 161, 52});

    healthItems_ = itemEditor(this, "Memhealth", 8);
    indulgeItems_ = itemEditor(this, "Memindulge", 272);
    exerciseItems_ = itemEditor(this, "Memexercise", 536);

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
    weeklyTotalsList_->installEventFilter(this);

    weeklyTotalsMenu_ = new QMenu(weeklyTotalsList_);
    weeklyTotalsMenu_->setObjectName(QStringLiteral("pop"));
    clearWeeklyTotals_ = weeklyTotalsMenu_->addAction(QStringLiteral("Weekly Totals List Clear"));
    clearWeeklyTotals_->setObjectName(QStringLiteral("WeeklyListClear1"));
    weeklyTotalsList_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(weeklyTotalsList_, &QWidget::customContextMenuRequested, this, [this](QPoint at) {
        weeklyTotalsMenu_->popup(weeklyTotalsList_->viewport()->mapToGlobal(at));
    });
    connect(clearWeeklyTotals_, &QAction::triggered, this, &ConfigurePage::clearWeeklyTotalsChosen);

    // Beyond the design: the weeks at a glance, in the free place below the running total.
    weeklyTotalsChart_ = new WeeklyTotalsChart(this);
    weeklyTotalsChart_->setObjectName(QStringLiteral("weeklyTotalsChart"));
    weeklyTotalsChart_->setGeometry(936, 440, 218, 120);

    QWidget::setTabOrder(healthItems_, indulgeItems_);
    QWidget::setTabOrder(indulgeItems_, exerciseItems_);
    QWidget::setTabOrder(exerciseItems_, weeklyTotalsList_);
}

LineEditor* ConfigurePage::itemList(const Category& category) const {
    if (&category == &healthyFood)
        return healthItems_;
    return &category == &indulgences ? indulgeItems_ : exerciseItems_;
}

void ConfigurePage::setItemLines(const Category& category, TextLines lines) {
    itemList(category)->setTextLines(std::move(lines));
}

TextLines ConfigurePage::itemLines(const Category& category) const {
    return itemList(category)->textLines();
}

void ConfigurePage::showRunningTotal(const QString& scoreText) {
    runningTotalDisplay_->setText(scoreText);
}

void ConfigurePage::placeRunningTotal(std::int32_t total) {
    runningTotalDisplay_->move(total < 1000000 ? 970 : 961, runningTotalDisplay_->y());
}

void ConfigurePage::setWeeklyTotalsModel(WeeklyTotalsModel* model) {
    model->setRowHeight(30);
    weeklyTotalsList_->setModel(model);
    weeklyTotalsChart_->setModel(model);
}

int ConfigurePage::selectedWeek() const {
    const QModelIndexList selected = weeklyTotalsList_->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.front().row();
}

void ConfigurePage::clearWeekSelection() {
    weeklyTotalsList_->selectionModel()->clear();
}

void ConfigurePage::scrollToWeek(int row) {
    weeklyTotalsList_->scrollTo(weeklyTotalsList_->model()->index(row, 0),
                                QAbstractItemView::PositionAtTop);
}

void ConfigurePage::applyStartupColours() {
    for (OutlinedLabel* caption : {runningCaption_, totalCaption_})
        caption->setFontColor(design::lightColour);
    background_->setFillColor(design::lightColour);
    totalPanel_->setFillColor(design::lightColour);
    for (LineEditor* items : {healthItems_, indulgeItems_, exerciseItems_})
        setBackground(items, design::lightColour);
}

bool ConfigurePage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == weeklyTotalsList_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        emit weeklyTotalsKeyPressed(key->key(), key->modifiers());
        // Delete is the list's own key here; every other key keeps its usual effect.
        return key->key() == Qt::Key_Delete;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace vimtally
