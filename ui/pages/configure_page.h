#pragma once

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
struct Week;

// The Configure page: the week's three item lists, its weekly totals list and running total.
class ConfigurePage : public LazyPage {
    Q_OBJECT

public:
    explicit ConfigurePage(Week& week, QWidget* parent = nullptr);

    // The newest entry becomes the topmost shown, as far as the list scrolls.
    void showLastWeek();

    void applyStartupColours();

signals:
    // A change to the weekly totals was refused, with the message to show.
    void failed(const QString& message);

protected:
    void build() override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void deleteSelectedWeek();
    void clearWeeklyTotals();
    void takeBackWeeklyTotals();
    // Runs a change of the weekly totals; one that is refused changes nothing and is told.
    template <class Change> bool changeWeeklyTotals(Change change);
    void styleForStartup();
    void showWeekAsked();
    void showRunningTotal(std::int32_t total);
    void placeRunningTotal(std::int32_t total);

    Week& week_;
    WeeklyTotalsModel* weeklyTotals_;
    // Where the running total stands, chosen when start-up reads it.
    int runningTotalLeft_ = 970;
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
    QAction* undoWeeklyTotals_ = nullptr;
    WeeklyTotalsChart* weeklyTotalsChart_ = nullptr;
};

} // namespace vimtally
