/*
 * Derives lighter and darker shades of a base colour, and draws bevels as nested one-pixel rings
 * in colours the caller chooses.
 */
#include "ui/controls/shades.h"

#include <QPainter>
#include <QRect>
#include <algorithm>

namespace vimtally {

namespace {

constexpr int shadeStep = 64;

QColor shifted(const QColor& base, int step) {
    // Each channel is clamped by itself: (226, 236, 178) plus 64 gives (255, 255, 242). Alpha is
    // not carried over; the result is opaque.
    const auto channel = [step](int value) { return std::clamp(value + step, 0, 255); };
    return QColor(channel(base.red()), channel(base.green()), channel(base.blue()));
}

} // namespace

QColor lightShadeOf(const QColor& base) {
    return shifted(base, shadeStep);
}

QColor darkShadeOf(const QColor& base) {
    return shifted(base, -shadeStep);
}

void drawBevel(QPainter& painter, const QRect& box, int width, const QColor& topLeft,
               const QColor& bottomRight) {
    QRect ring = box;
    // Stops early when the box runs out: a 3 x 3 box takes two rings, whatever larger width is
    // asked for.
    for (int i = 0; i < width && ring.width() > 0 && ring.height() > 0; ++i) {
        const int left = ring.left();
        const int top = ring.top();
        const int right = ring.right();
        const int bottom = ring.bottom();
        painter.fillRect(left, top, ring.width() - 1, 1, topLeft);
        painter.fillRect(left, top, 1, ring.height(), topLeft);
        painter.fillRect(right, top, 1, ring.height(), bottomRight);
        painter.fillRect(left + 1, bottom, ring.width() - 1, 1, bottomRight);
        ring.adjust(1, 1, -1, -1);
    }
}

} // namespace vimtally
