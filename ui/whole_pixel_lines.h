#pragma once

class QColor;
class QPainter;
class QRect;

namespace vimtally {

// A dotted rectangle over the pixels of `rect`'s edges, as a one-pixel dotted pen draws it at
// the normal density, and on a denser screen (QT_SCALE_FACTOR=2) the very same dots, each
// doubled. A pen there draws its one-pixel line centred on the pixel's edge, half a pixel above
// and left of where it belongs.
void drawDottedRect(QPainter& painter, const QRect& rect, const QColor& color);

} // namespace vimtally
