#pragma once

#include <QColor>

class QPainter;
class QRect;

namespace vimtally {

// The bevels of the button and the frame follow their base colour: 64 added to (or taken
// from) each of red, green and blue, kept within 0..255.
QColor lightShadeOf(const QColor& base);
QColor darkShadeOf(const QColor& base);

// Draws a bevel `width` pixels wide just inside `box`: the top and left edges in `topLeft`,
// the bottom and right edges in `bottomRight`. The top-right corner pixel of each ring goes
// to the bottom-right colour and the bottom-left one to the top-left colour.
void drawBevel(QPainter& painter, const QRect& box, int width, const QColor& topLeft,
               const QColor& bottomRight);

} // namespace vimtally
