#pragma once

#include "record/item_list.h"
#include "record/text_lines.h"
#include "ui/pages/lazy_page.h"

#include <QString>
#include <array>
#include <cstdint>

class QAction;
class QListView;
class QMenu;

namespace vimtally {

class LineEditor;
class OutlinedLabel;
class RectShape;
class WeeklyTotalsChart;
class WeeklyTotalsModel;
struct Category;

// The Configure page: the three item lists, the weekly totals list and the running total.
class ConfigurePage : public LazyPage {
    Q_OBJECT

public:
    explicit ConfigurePage(QWidget* parent = nullptr);
    ~ConfigurePage() override;

    // The item list of one category, as loaded or as the user edited it.
    void setItemLines(const Category& category, TextLines lines);
    // The lines themselves, leaving none behind when no editor shows them (a long list is then not
    // copied), to be set again.
    TextLines takeItemLines(const Category& category);

    void showRunningTotal(const QString& scoreText);
    // Placed once, at start-up: a running total of seven digits stands a little further left.
    void placeRunningTotal(std::int32_t total);

    void setWeeklyTotalsModel(WeeklyTotalsModel* model);
    int selectedWeek() const; // -1 when no entry is selected
    void clearWeekSelection();
    // The entry becomes the topmost shown, as far as the list scrolls.
    void scrollToWeek(int row);

    void applyStartupColours();

signals:
    // A key pressed while the weekly totals list has the focus (Delete removes an entry).
    void weeklyTotalsKeyPressed(int key, Qt::KeyboardModifiers modifiers);
    // "Weekly Totals List Clear" chosen from the list's menu.
    void clearWeeklyTotalsChosen();

protected:
    void build() override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static std::size_t indexOf(const Category& category);
    void styleForStartup();
    void showWeekAsked();

    // The editors show these; they are destroyed before them (~ConfigurePage).
    std::array<ItemList, 3> itemLists_;
    QString runningTotalText_ = QStringLiteral("000000");
    int runningTotalLeft_ = 970;
    WeeklyTotalsModel* weeklyTotals_ = nullptr;
    int weekToShow_ = -1;
    bool startupColours_ = false;

    RectShape* background_ = nullptr;
    RectShape* totalPanelShadow_ = nullptr;
    RectShape* totalPanel_ = nullptr;
    OutlinedLabel* runningTotalDisplay_ = nullptr;
    OutlinedLabel* runningCaption_ = nullptr;
    OutlinedLabel* totalCaption_ = nullptr;
    std::array<LineEditor*, 3> itemEditors_{};
    QListView* weeklyTotalsList_ = nullptr;
    QMenu* weeklyTotalsMenu_ = nullptr;
    QAction* clearWeeklyTotals_ = nullptr;
    WeeklyTotalsChart* weeklyTotalsChart_ = nullptr;
};

} // namespace vimtally
