#pragma once

#include <QAbstractItemModel>
#include <QColor>
#include <QFont>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <vector>

class QPainter;

namespace vimtally {

// A small bar chart of the newest weeks of the weekly totals list: one bar a week, the newest
// at the right edge and in a colour of its own, bars as wide as the weeks shown allow, a thin
// line at zero and a labelled line at the largest (and the most negative) value drawn. Above
// the plot a band says how many weeks it shows; below it, their average and the newest value.
// It is a read-only view of column 0 of any item model, following it at once: each row's
// value comes from the value role as an int, and a row whose value is not an int has no bar.
// The texts use the widget's font (the window's, once placed).
class WeeklyTotalsChart : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int valueRole READ valueRole WRITE setValueRole)
    // The outline, the zero line, the band texts and the band under the plot.
    Q_PROPERTY(QColor frameColor READ frameColor WRITE setFrameColor)
    // The band above the plot, and the newest week's column behind its bar.
    Q_PROPERTY(QColor titleBandColor READ titleBandColor WRITE setTitleBandColor)
    Q_PROPERTY(QColor plotColor READ plotColor WRITE setPlotColor)
    Q_PROPERTY(QColor barColor READ barColor WRITE setBarColor)
    // The newest week's bar and its value under the plot.
    Q_PROPERTY(QColor newestBarColor READ newestBarColor WRITE setNewestBarColor)
    // The scale's lines and labels.
    Q_PROPERTY(QColor scaleColor READ scaleColor WRITE setScaleColor)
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
    QColor newestBarColor() const { return newestBarColor_; }
    void setNewestBarColor(const QColor& color);
    QColor scaleColor() const { return scaleColor_; }
    void setScaleColor(const QColor& color);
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
        QRect titleBand;  // the number of weeks
        QRect plotArea;   // the plot's background, between the bands
        QRect plot;       // the bars' columns, from the top scale line to the bottom one
        QRect footerBand; // the average and the newest value
        int zeroY = 0;    // the zero line's row
        int above = 0;    // rows the largest bar reaches above it
        int below = 0;    // rows the deepest bar reaches below it
        int pitch = 0;    // a bar's slot: its gap, then the bar
        int gap = 0;
        QFont labelFont;
        QRect digits; // the box the labels' characters fill, from their baseline
    };
    Layout layout() const;
    // How many bars fit across the widget at its present width.
    int capacity() const;
    QRect barRect(const Layout& parts, int i) const;
    // The bar whose column holds the point, or -1.
    int barAt(QPoint point) const;
    // "Last 26 weeks" and "avg 000412", or "No weeks yet".
    QString weeksText() const;
    QString averageText() const;
    // What assistive technology reads: the weeks, the newest, the average and the scale.
    QString summaryText() const;
    // "Week 12 of 40: 000450" for bar i.
    QString barToolTip(int i) const;
    void paintFooter(QPainter& painter, const Layout& parts) const;
    void paintPlot(QPainter& painter, const Layout& parts) const;
    void setColor(QColor& member, const QColor& color);
    void refresh();

    QPointer<QAbstractItemModel> model_;
    int valueRole_ = Qt::UserRole;
    QColor frameColor_ = Qt::black;
    QColor titleBandColor_ = Qt::lightGray;
    QColor plotColor_ = Qt::white;
    QColor barColor_ = Qt::darkRed;
    QColor newestBarColor_ = Qt::red;
    QColor scaleColor_ = Qt::black;
    QColor averageColor_ = Qt::yellow;

    std::vector<Bar> bars_;    // oldest first, at most capacity() of them
    std::int64_t largest_ = 0; // the largest value shown, or 0
    std::int64_t deepest_ = 0; // the magnitude of the most negative value shown, or 0
    std::int64_t sum_ = 0;
};

} // namespace vimtally
