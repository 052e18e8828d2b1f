#include "ui/chart/weekly_totals_chart.h"

#include "record/score.h"

#include <QEvent>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>

namespace vimtally {

namespace {

constexpr int barWidth = 3;
constexpr int barGap = 1;
constexpr int pitch = barWidth + barGap;
constexpr int sidePadding = 4; // between the outline and the first and last bar
constexpr int plotPadding = 3; // between the bands and the tallest bars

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

void WeeklyTotalsChart::setAverageColor(const QColor& color) {
    setColor(averageColor_, color);
}

int WeeklyTotalsChart::capacity() const {
    // The plot's width, as layout() has it, without asking the font.
    const int plotWidth = width() - 2 - 2 * sidePadding;
    return std::max(0, (plotWidth + barGap) / pitch);
}

WeeklyTotalsChart::Layout WeeklyTotalsChart::layout() const {
    const QRect inside = rect().adjusted(1, 1, -1, -1);
    const int band = fontMetrics().height() + 2;
    Layout parts;
    parts.weeksBand = QRect(inside.left(), inside.top(), inside.width(), band);
    parts.averageBand = QRect(inside.left(), inside.bottom() - band + 1, inside.width(), band);
    // One pixel of outline separates the weeks band from the plot.
    const int top = parts.weeksBand.bottom() + 2 + plotPadding;
    const int bottom = parts.averageBand.top() - 1 - plotPadding;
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
    return parts;
}

QRect WeeklyTotalsChart::barRect(const Layout& parts, int i) const {
    const int left = parts.plot.left() + i * pitch;
    const std::int64_t value = bars_[static_cast<std::size_t>(i)].value;
    if (value >= 0) {
        const int height = scaledHeight(value, largest_, parts.above);
        return QRect(left, parts.zeroY - height, barWidth, height);
    }
    return QRect(left, parts.zeroY + 1, barWidth, scaledHeight(-value, deepest_, parts.below));
}

int WeeklyTotalsChart::barAt(QPoint point) const {
    const QRect plot = layout().plot;
    if (!plot.contains(point))
        return -1;
    const int i = (point.x() - plot.left()) / pitch;
    return i < static_cast<int>(bars_.size()) ? i : -1;
}

QString WeeklyTotalsChart::weeksText() const {
    const auto count = static_cast<int>(bars_.size());
    if (count == 0)
        return tr("No weeks yet");
    return count == 1 ? tr("Last week") : tr("Last %1 weeks").arg(count);
}

QString WeeklyTotalsChart::averageText() const {
    if (bars_.empty())
        return {};
    const auto count = static_cast<std::int64_t>(bars_.size());
    return tr("avg %1").arg(scoreQString(roundedAverage(sum_, count)));
}

QString WeeklyTotalsChart::summaryText() const {
    return bars_.empty() ? weeksText() : weeksText() + QStringLiteral(", ") + averageText();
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
        const QRect plot = layout().plot;
        const QRect column(plot.left() + i * pitch, plot.top(), pitch, plot.height());
        QToolTip::showText(help->globalPos(), barToolTip(i), this, column);
        return true;
    }
    return QWidget::event(event);
}

void WeeklyTotalsChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), frameColor_);
    const Layout parts = layout();
    painter.fillRect(parts.weeksBand, titleBandColor_);
    painter.fillRect(QRect(QPoint(parts.weeksBand.left(), parts.weeksBand.bottom() + 2),
                           QPoint(parts.averageBand.right(), parts.averageBand.top() - 1)),
                     plotColor_);

    const auto inset = [](QRect band) { return band.adjusted(sidePadding, 0, -sidePadding, 0); };
    painter.setPen(frameColor_);
    if (bars_.empty()) {
        // The frame stays as it will look with weeks in it; the line says why it is bare.
        painter.drawText(inset(parts.weeksBand), Qt::AlignLeft | Qt::AlignVCenter,
                         tr("Weekly totals"));
        painter.setPen(barColor_);
        painter.drawText(parts.plot, Qt::AlignCenter, weeksText());
        return;
    }
    painter.drawText(inset(parts.weeksBand), Qt::AlignLeft | Qt::AlignVCenter, weeksText());
    painter.setPen(averageColor_);
    painter.drawText(inset(parts.averageBand), Qt::AlignLeft | Qt::AlignVCenter, averageText());
    painter.fillRect(QRect(parts.plot.left(), parts.zeroY, parts.plot.width(), 1), frameColor_);
    for (int i = 0; i < static_cast<int>(bars_.size()); ++i)
        painter.fillRect(barRect(parts, i), barColor_);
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
    update();
}

} // namespace vimtally
