#pragma once

#include <functional>

class QColor;
class QPainter;
class QRect;

namespace vimtally {

// Runs `draw` as on a screen of normal density over `area` (in the painter's coordinates) and
// lays the result over it pixel for pixel, which a denser screen (QT_SCALE_FACTOR=2) doubles
// without smoothing. For the platform's one-pixel pens and shade helpers (dotted lines,
// qDrawWinPanel, small polygons): on a denser screen they draw a one-pixel line centred on the
// pixel's edge, half a pixel above and left of where it belongs, or thinner than the rest.
// Only what `draw` paints opaquely inside `area` is kept; at the normal density nothing changes.
void drawAtNormalDensity(QPainter& painter, const QRect& area,
                         const std::function<void(QPainter&)>& draw);

// A dotted rectangle over the pixels of `rect`'s edges, as a one-pixel dotted pen draws it.
void drawDottedRect(QPainter& painter, const QRect& rect, const QColor& color);

} // namespace vimtally
