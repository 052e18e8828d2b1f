#include "ui/controls/outlined_label.h"

#include "ui/accessible_updates.h"

#include <QPainter>
#include <QPainterPath>
#include <array>

namespace vimtally {

OutlinedLabel::OutlinedLabel(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAutoFillBackground(false);
}

void OutlinedLabel::setText(const QString& text) {
    if (text == text_)
        return;
    text_ = text;
    updateGeometry();
    update();
    announceNameChange(this);
}

void OutlinedLabel::setFontColor(const QColor& color) {
    if (color == fontColor_)
        return;
    fontColor_ = color;
    update();
}

void OutlinedLabel::setOutlineColor(const QColor& color) {
    if (color == outlineColor_)
        return;
    outlineColor_ = color;
    update();
}

void OutlinedLabel::setShadowColor(const QColor& color) {
    if (color == shadowColor_)
        return;
    shadowColor_ = color;
    update();
}

void OutlinedLabel::setShadowVisible(bool visible) {
    if (visible == shadowVisible_)
        return;
    shadowVisible_ = visible;
    update();
}

bool OutlinedLabel::setShadowDepth(int depth) {
    if (depth < 0 || depth > maxShadowDepth)
        return false;
    if (depth != shadowDepth_) {
        shadowDepth_ = depth;
        update();
        emit shadowDepthChanged(depth);
    }
    return true;
}

QSize OutlinedLabel::sizeHint() const {
    const QFontMetrics metrics = fontMetrics();
    // The face starts at 1, 1; the outline reaches one pixel further and the shadow `depth`.
    const int extra = 2 + (shadowVisible_ ? shadowDepth_ : 0);
    return QSize(metrics.horizontalAdvance(text_) + extra, metrics.height() + extra);
}

namespace {

// The largest glyphs the platform draws from its glyph cache; larger text it draws as filled
// outlines (QT_MAX_CACHED_GLYPH_SIZE, the same for every platform).
constexpr qreal largestCachedGlyph = 64;

} // namespace

void OutlinedLabel::paintEvent(QPaintEvent*) {
    if (text_.isEmpty())
        return;
    QPainter painter(this);
    painter.setFont(font());
    // The given points are where the top of the text goes, so drop each to its baseline.
    const int ascent = fontMetrics().ascent();

    // Text too large for the glyph cache would be turned into its outline for every layer, six
    // times over: the outline is made once here and filled at each place, as the platform fills
    // it, so the pixels are the same.
    const bool drawnAsOutline =
        QFontInfo(font()).pixelSize() * devicePixelRatioF() > largestCachedGlyph;
    QPainterPath outline;
    if (drawnAsOutline) {
        outline.setFillRule(Qt::WindingFill);
        outline.addText(0, 0, font(), text_);
        painter.setRenderHint(QPainter::Antialiasing,
                              painter.testRenderHint(QPainter::TextAntialiasing) &&
                                  !(font().styleStrategy() & QFont::NoAntialias));
        painter.setPen(Qt::NoPen);
    }
    const auto drawAt = [&](int x, int y, const QColor& color) {
        if (drawnAsOutline) {
            painter.setTransform(QTransform::fromTranslate(x, y + ascent));
            painter.fillPath(outline, color);
        } else {
            painter.setPen(color);
            painter.drawText(QPoint(x, y + ascent), text_);
        }
    };

    if (shadowVisible_)
        drawAt(1 + shadowDepth_, 1 + shadowDepth_, shadowColor_);
    constexpr std::array<QPoint, 4> diagonals{QPoint(0, 0), QPoint(2, 0), QPoint(0, 2),
                                              QPoint(2, 2)};
    for (const QPoint& corner : diagonals)
        drawAt(corner.x(), corner.y(), outlineColor_);
    drawAt(1, 1, fontColor_);
}

} // namespace vimtally
