#pragma once

#include "record/text_lines.h"

#include <QWidget>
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
class ConfigurePage : public QWidget {
    Q_OBJECT

public:
    explicit ConfigurePage(QWidget* parent = nullptr);

    // The item list of one category, as loaded or as the user edited it.
    void setItemLines(const Category& category, TextLines lines);
    TextLines itemLines(const Category& category) const;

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
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    LineEditor* itemList(const Category& category) const;

    RectShape* background_;
    RectShape* totalPanelShadow_;
    RectShape* totalPanel_;
    OutlinedLabel* runningTotalDisplay_;
    OutlinedLabel* runningCaption_;
    OutlinedLabel* totalCaption_;
    LineEditor* healthItems_;
    LineEditor* indulgeItems_;
    LineEditor* exerciseItems_;
    QListView* weeklyTotalsList_;
    QMenu* weeklyTotalsMenu_;
    QAction* clearWeeklyTotals_;
    WeeklyTotalsChart* weeklyTotalsChart_;
};

} // namespace vimtally
