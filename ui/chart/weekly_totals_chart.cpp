#include "ui/chart/weekly_totals_chart.h"

#include "record/score.h"
#include "ui/accessible_updates.h"

#include <QEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QPainter>
#include <QStringList>
#include <QToolTip>
#include <algorithm>

namespace vimtally {

namespace {

constexpr int sidePadding = 4; // between the outline and the plot's first and last columns
constexpr int plotPadding = 3; // between the bands and the scale lines
// A bar's slot is its gap (a quarter of it, at least a pixel) then the bar. The narrowest
// slot decides how many weeks fit; the widest keeps one week from becoming a block.
constexpr int narrowestPitch = 4;
constexpr int widestPitch = 32;
constexpr int labelGap = 2; // empty rows between a scale label and its line

QString scoreQString(std::int64_t value) {
    return QString::fromStdString(scoreText(value));
}

// Rounded to the nearest whole number, halves away from zero.
std::int64_t roundedAverage(std::int64_t sum, std::int64_t count) {
    const std::int64_t half = count / 2;
    return sum >= 0 ? (sum + half) / count : -((-sum + half) / count);
}

// value × room / scale, rounded, and at least one pixel for any value but zero.
int scaledHeight(std::int64_t magnitude, std::int64_t scale, int room) {
    if (magnitude == 0 || scale == 0)
        return 0;
    const std::int64_t height = (magnitude * room * 2 + scale) / (scale * 2);
    return static_cast<int>(std::max<std::int64_t>(height, 1));
}

// The scale labels: the widget's font, smaller, so they stay out of the bars' way.
QFont labelFont(const QFont& font) {
    QFont small = font;
    small.setPixelSize(std::max(8, QFontInfo(font).pixelSize() * 5 / 8));
    return small;
}

// A dotted line one pixel high, a dot every other pixel: lighter than the zero line.
void drawDottedLine(QPainter& painter, int left, int right, int y, const QColor& color) {
    for (int x = left; x <= right; x += 2)
        painter.fillRect(QRect(x, y, 1, 1), color);
}

} // namespace

WeeklyTotalsChart::WeeklyTotalsChart(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleName(tr("Weekly totals chart"));
    setAccessibleDescription(summaryText());
}

void WeeklyTotalsChart::setModel(QAbstractItemModel* model) {
    if (model == model_)
        return;
    if (model_)
        disconnect(model_, nullptr, this, nullptr);
    model_ = model;
    if (model_) {
        // Any change may move which entries are the newest numbers, so each one recounts.
        connect(model_, &QAbstractItemModel::rowsInserted, this, &WeeklyTotalsChart::refresh);
        connect(model_, &QAbstractItemModel::rowsRemoved, this, &WeeklyTotalsChart::refresh);
        connect(model_, &QAbstractItemModel::rowsMoved, this, &WeeklyTotalsChart::refresh);
        connect(model_, &QAbstractItemModel::modelReset, this, &WeeklyTotalsChart::refresh);
        connect(model_, &QAbstractItemModel::dataChanged, this, &WeeklyTotalsChart::refresh);
        connect(model_, &QAbstractItemModel::layoutChanged, this, &WeeklyTotalsChart::refresh);
        connect(model_, &QObject::destroyed, this, &WeeklyTotalsChart::refresh);
    }
    refresh();
}

void WeeklyTotalsChart::setValueRole(int role) {
    if (role == valueRole_)
        return;
    valueRole_ = role;
    refresh();
}

void WeeklyTotalsChart::setColor(QColor& member, const QColor& color) {
    if (color == member)
        return;
    member = color;
    update();
}

void WeeklyTotalsChart::setFrameColor(const QColor& color) {
    setColor(frameColor_, color);
}

void WeeklyTotalsChart::setTitleBandColor(const QColor& color) {
    setColor(titleBandColor_, color);
}

void WeeklyTotalsChart::setPlotColor(const QColor& color) {
    setColor(plotColor_, color);
}

void WeeklyTotalsChart::setBarColor(const QColor& color) {
    setColor(barColor_, color);
}

void WeeklyTotalsChart::setNewestBarColor(const QColor& color) {
    setColor(newestBarColor_, color);
}

void WeeklyTotalsChart::setScaleColor(const QColor& color) {
    setColor(scaleColor_, color);
}

void WeeklyTotalsChart::setAverageColor(const QColor& color) {
    setColor(averageColor_, color);
}

int WeeklyTotalsChart::capacity() const {
    // The plot's width, as layout() has it, without asking the font.
    const int plotWidth = width() - 2 - 2 * sidePadding;
    return std::max(0, plotWidth / narrowestPitch);
}

WeeklyTotalsChart::Layout WeeklyTotalsChart::layout() const {
    const QRect inside = rect().adjusted(1, 1, -1, -1);
    const int band = fontMetrics().height() + 2;
    Layout parts;
    parts.titleBand = QRect(inside.left(), inside.top(), inside.width(), band);
    parts.footerBand = QRect(inside.left(), inside.bottom() - band + 1, inside.width(), band);
    // One pixel of outline separates the title band from the plot.
    parts.plotArea = QRect(QPoint(inside.left(), parts.titleBand.bottom() + 2),
                           QPoint(inside.right(), parts.footerBand.top() - 1));

    parts.labelFont = labelFont(font());
    parts.digits = QFontMetrics(parts.labelFont).tightBoundingRect(QStringLiteral("-0123456789"));
    const int labelRows = parts.digits.height() + labelGap;
    // A side with bars has its label between the band and its scale line.
    const int top = parts.plotArea.top() + plotPadding + (largest_ > 0 ? labelRows : 0);
    const int bottom = parts.plotArea.bottom() - plotPadding - (deepest_ > 0 ? labelRows : 0);
    parts.plot = QRect(QPoint(inside.left() + sidePadding, top),
                       QPoint(inside.right() - sidePadding, bottom));

    // The zero line takes one row; the rows left are shared between the two sides in the
    // proportion of their largest bars, so both keep one scale.
    const int room = std::max(0, parts.plot.height() - 1);
    const std::int64_t span = largest_ + deepest_;
    parts.above = room;
    if (deepest_ > 0 && largest_ == 0)
        parts.above = 0;
    else if (deepest_ > 0 && room >= 2) // each side keeps at least one row for its bars
        parts.above =
            std::clamp(static_cast<int>((largest_ * room * 2 + span) / (span * 2)), 1, room - 1);
    parts.below = room - parts.above;
    parts.zeroY = parts.plot.top() + parts.above;

    // Few weeks get wide bars; the newest always ends at the plot's right edge.
    const auto count = std::max(1, static_cast<int>(bars_.size()));
    parts.pitch = std::clamp(parts.plot.width() / count, narrowestPitch, widestPitch);
    parts.gap = std::max(1, parts.pitch / 4);
    return parts;
}

QRect WeeklyTotalsChart::barRect(const Layout& parts, int i) const {
    const auto slotsFromRight = static_cast<int>(bars_.size()) - i;
    const int left = parts.plot.right() + 1 - slotsFromRight * parts.pitch + parts.gap;
    const int width = parts.pitch - parts.gap;
    const std::int64_t value = bars_[static_cast<std::size_t>(i)].value;
    if (value >= 0) {
        const int height = scaledHeight(value, largest_, parts.above);
        return QRect(left, parts.zeroY - height, width, height);
    }
    return QRect(left, parts.zeroY + 1, width, scaledHeight(-value, deepest_, parts.below));
}

int WeeklyTotalsChart::barAt(QPoint point) const {
    const Layout parts = layout();
    if (point.y() < parts.plotArea.top() || point.y() > parts.plotArea.bottom() ||
        point.x() > parts.plot.right())
        return -1;
    // Counted in slots from the right edge; a bar's gap belongs to it.
    const int fromRight = (parts.plot.right() - point.x()) / parts.pitch;
    const int i = static_cast<int>(bars_.size()) - 1 - fromRight;
    return i >= 0 ? i : -1;
}

QString WeeklyTotalsChart::weeksText() const {
    const auto count = static_cast<int>(bars_.size());
    if (count == 0)
        return tr("No weeks yet");
    return count == 1 ? tr("Last week") : tr("Last %1 weeks").arg(count);
}

QString WeeklyTotalsChart::averageText() const {
    const auto count = static_cast<std::int64_t>(bars_.size());
    return tr("avg %1").arg(scoreQString(roundedAverage(sum_, count)));
}

QString WeeklyTotalsChart::summaryText() const {
    if (bars_.empty())
        return weeksText();
    QStringList parts{weeksText(), tr("newest %1").arg(scoreQString(bars_.back().value)),
                      averageText()};
    if (largest_ > 0)
        parts << tr("highest %1").arg(scoreQString(largest_));
    if (deepest_ > 0)
        parts << tr("lowest %1").arg(scoreQString(-deepest_));
    return parts.join(QStringLiteral(", "));
}

QString WeeklyTotalsChart::barToolTip(int i) const {
    const Bar& bar = bars_[static_cast<std::size_t>(i)];
    return tr("Week %1 of %2: %3")
        .arg(bar.row + 1)
        .arg(model_->rowCount())
        .arg(scoreQString(bar.value));
}

QSize WeeklyTotalsChart::sizeHint() const {
    return QSize(218, 120);
}

bool WeeklyTotalsChart::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const int i = barAt(help->pos());
        if (i < 0 || !model_) {
            QToolTip::hideText();
            event->ignore();
            return true;
        }
        // The whole column counts, so a short bar is as easy to point at as a tall one.
        const Layout parts = layout();
        const QRect bar = barRect(parts, i);
        const QRect column(bar.left() - parts.gap, parts.plotArea.top(), parts.pitch,
                           parts.plotArea.height());
        QToolTip::showText(help->globalPos(), barToolTip(i), this, column);
        return true;
    }
    return QWidget::event(event);
}

void WeeklyTotalsChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), frameColor_);
    const Layout parts = layout();
    painter.fillRect(parts.titleBand, titleBandColor_);
    painter.fillRect(parts.plotArea, plotColor_);

    painter.setPen(frameColor_);
    const QRect title = parts.titleBand.adjusted(sidePadding, 0, -sidePadding, 0);
    if (bars_.empty()) {
        // The frame stays as it will look with weeks in it; the line says why it is bare.
        painter.drawText(title, Qt::AlignLeft | Qt::AlignVCenter, tr("Weekly totals"));
        painter.setPen(barColor_);
        painter.drawText(parts.plotArea, Qt::AlignCenter, weeksText());
        return;
    }
    painter.drawText(title, Qt::AlignLeft | Qt::AlignVCenter, weeksText());
    paintFooter(painter, parts);
    paintPlot(painter, parts);
}

// The average at the left, and the newest value under the newest bar when both fit.
void WeeklyTotalsChart::paintFooter(QPainter& painter, const Layout& parts) const {
    const QRect footer = parts.footerBand.adjusted(sidePadding, 0, -sidePadding, 0);
    const QString average = averageText();
    const QString newest = scoreQString(bars_.back().value);
    painter.setPen(averageColor_);
    painter.drawText(footer, Qt::AlignLeft | Qt::AlignVCenter, average);
    const QFontMetrics metrics = fontMetrics();
    if (metrics.horizontalAdvance(average + QStringLiteral("  ") + newest) <= footer.width()) {
        painter.setPen(newestBarColor_);
        painter.drawText(footer, Qt::AlignRight | Qt::AlignVCenter, newest);
    }
}

void WeeklyTotalsChart::paintPlot(QPainter& painter, const Layout& parts) const {
    const QRect plot = parts.plot;
    // The newest week's column, so that it shows even when its bar is short or none.
    painter.fillRect(QRect(plot.right() + 1 - parts.pitch, parts.plotArea.top(), parts.pitch,
                           parts.plotArea.height()),
                     titleBandColor_);

    // The scale: a dotted line at the largest value and one at the most negative, each with
    // its value on the side away from the bars.
    painter.setFont(parts.labelFont);
    painter.setPen(scaleColor_);
    if (largest_ > 0) {
        drawDottedLine(painter, plot.left(), plot.right(), plot.top(), scaleColor_);
        const int baseline = plot.top() - labelGap - 1 - parts.digits.bottom();
        painter.drawText(QPoint(plot.left(), baseline), scoreQString(largest_));
    }
    if (deepest_ > 0) {
        drawDottedLine(painter, plot.left(), plot.right(), plot.bottom(), scaleColor_);
        const int baseline = plot.bottom() + labelGap + 1 - parts.digits.top();
        painter.drawText(QPoint(plot.left(), baseline), scoreQString(-deepest_));
    }

    painter.fillRect(QRect(plot.left(), parts.zeroY, plot.width(), 1), frameColor_);
    const int newest = static_cast<int>(bars_.size()) - 1;
    for (int i = 0; i <= newest; ++i)
        painter.fillRect(barRect(parts, i), i == newest ? newestBarColor_ : barColor_);
}

void WeeklyTotalsChart::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    refresh(); // a new width may fit more or fewer weeks
}

void WeeklyTotalsChart::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        update(); // the bands take the font's height from the plot
}

void WeeklyTotalsChart::refresh() {
    std::vector<Bar> bars;
    if (model_) {
        const auto fit = static_cast<std::size_t>(capacity());
        // Newest first, reading no further back than the bars that fit need.
        for (int row = model_->rowCount() - 1; row >= 0 && bars.size() < fit; --row) {
            const QVariant value = model_->index(row, 0).data(valueRole_);
            if (value.typeId() == QMetaType::Int)
                bars.push_back({row, value.toInt()});
        }
        std::reverse(bars.begin(), bars.end());
    }
    if (bars == bars_)
        return;
    bars_ = std::move(bars);
    largest_ = deepest_ = sum_ = 0;
    for (const Bar& bar : bars_) {
        largest_ = std::max<std::int64_t>(largest_, bar.value);
        deepest_ = std::max<std::int64_t>(deepest_, -std::int64_t{bar.value});
        sum_ += bar.value;
    }
    setAccessibleDescription(summaryText());
    // A screen reader reads the summary as the chart's caption too, its first part.
    announceNameChange(this, 0);
    update();
}

} // namespace vimtally
