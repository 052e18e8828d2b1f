#pragma once

#include <QAbstractItemModel>
#include <QColor>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <vector>

namespace vimtally {

// A small bar chart of the newest weeks of the weekly totals list: one bar a week, oldest
// left, a thin line at zero, heights scaled to the largest value shown. It is a read-only view
// of column 0 of any item model, following it at once: each row's value comes from the value
// role as an int, and a row whose value is not an int has no bar. The caption uses the
// widget's font (the window's, once placed).
class WeeklyTotalsChart : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int valueRole READ valueRole WRITE setValueRole)
    // The outline, the zero line, the caption and the band under the plot.
    Q_PROPERTY(QColor frameColor READ frameColor WRITE setFrameColor)
    Q_PROPERTY(QColor titleBandColor READ titleBandColor WRITE setTitleBandColor)
    Q_PROPERTY(QColor plotColor READ plotColor WRITE setPlotColor)
    Q_PROPERTY(QColor barColor READ barColor WRITE setBarColor)
    Q_PROPERTY(QColor averageColor READ averageColor WRITE setAverageColor)

public:
    explicit WeeklyTotalsChart(QWidget* parent = nullptr);

    QAbstractItemModel* model() const { return model_; }
    void setModel(QAbstractItemModel* model);
    int valueRole() const { return valueRole_; }
    void setValueRole(int role);

    QColor frameColor() const { return frameColor_; }
    void setFrameColor(const QColor& color);
    QColor titleBandColor() const { return titleBandColor_; }
    void setTitleBandColor(const QColor& color);
    QColor plotColor() const { return plotColor_; }
    void setPlotColor(const QColor& color);
    QColor barColor() const { return barColor_; }
    void setBarColor(const QColor& color);
    QColor averageColor() const { return averageColor_; }
    void setAverageColor(const QColor& color);

    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // One bar: the row of its week in the list and the week's value.
    struct Bar {
        int row;
        std::int32_t value;

        friend bool operator==(const Bar&, const Bar&) = default;
    };
    struct Layout {
        QRect weeksBand;   // title-coloured band with the number of weeks
        QRect plot;        // where the bars and the zero line go
        QRect averageBand; // band with the average
        int zeroY;         // the zero line's row
        int above;         // rows the largest bar reaches above it
        int below;         // rows the deepest bar reaches below it
    };
    Layout layout() const;
    // How many bars fit across the widget at its present width.
    int capacity() const;
    QRect barRect(const Layout& parts, int i) const;
    // The bar whose column holds the point, or -1.
    int barAt(QPoint point) const;
    // "Last 26 weeks" and "avg 000412", or "No weeks yet" and nothing.
    QString weeksText() const;
    QString averageText() const;
    // Both in one line, as assistive technology reads it.
    QString summaryText() const;
    // "Week 12 of 40: 000450" for bar i.
    QString barToolTip(int i) const;
    void setColor(QColor& member, const QColor& color);
    void refresh();

    QPointer<QAbstractItemModel> model_;
    int valueRole_ = Qt::UserRole;
    QColor frameColor_ = Qt::black;
    QColor titleBandColor_ = Qt::lightGray;
    QColor plotColor_ = Qt::white;
    QColor barColor_ = Qt::darkRed;
    QColor averageColor_ = Qt::yellow;

    std::vector<Bar> bars_;    // oldest first, at most capacity() of them
    std::int64_t largest_ = 0; // the largest value shown, or 0
    std::int64_t deepest_ = 0; // the magnitude of the most negative value shown, or 0
    std::int64_t sum_ = 0;
};

} // namespace vimtally
