#pragma once

#include <QAbstractItemModel>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <vector>

namespace vimtally {

// One bar: the row of its week in the list and the week's value.
struct ChartBar {
    int row;
    std::int32_t value;

    friend bool operator==(const ChartBar&, const ChartBar&) = default;
};

// A small bar chart of the newest weeks of the weekly totals list: one bar a week, oldest
// left, a thin line at zero, heights scaled to the largest value shown. It is a read-only view
// of column 0 of any item model, following it at once. Entries that the program's integer
// reading rejects have no bar. The caption uses the widget's font (the window's, once placed).
class WeeklyTotalsChart : public QWidget {
    Q_OBJECT

public:
    static constexpr int barWidth = 3;
    static constexpr int barGap = 1;

    explicit WeeklyTotalsChart(QWidget* parent = nullptr);

    QAbstractItemModel* model() const { return model_; }
    void setModel(QAbstractItemModel* model);

    // The bars shown, oldest first; at most capacity() of them.
    const std::vector<ChartBar>& bars() const { return bars_; }
    // How many bars fit across the widget at its present width.
    int capacity() const;

    // Where bar i is painted, and the row of pixels the zero line takes.
    QRect barRect(int i) const;
    int zeroLineY() const;
    // The bar whose column holds the point, or -1.
    int barAt(QPoint point) const;

    // "Last 26 weeks" and "avg 000412", or "No weeks yet" and nothing.
    QString weeksText() const;
    QString averageText() const;
    // Both in one line, as assistive technology reads it.
    QString summaryText() const;
    // "Week 12 of 40: 000450" for bar i.
    QString barToolTip(int i) const;

    QSize sizeHint() const override;

signals:
    // The bars were recomputed and differ from before.
    void barsChanged();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Layout {
        QRect weeksBand;   // title-coloured band with the number of weeks
        QRect plot;        // where the bars and the zero line go
        QRect averageBand; // yellow-on-black band with the average
        int zeroY;         // the zero line's row
        int above;         // rows the largest bar reaches above it
        int below;         // rows the deepest bar reaches below it
    };
    Layout layout() const;
    QRect barRect(const Layout& parts, int i) const;
    void refresh();

    QPointer<QAbstractItemModel> model_;
    std::vector<ChartBar> bars_;
    std::int64_t largest_ = 0; // the largest value shown, or 0
    std::int64_t deepest_ = 0; // the magnitude of the most negative value shown, or 0
    std::int64_t sum_ = 0;
};

} // namespace vimtally
