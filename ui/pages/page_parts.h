#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

class QWidget;

namespace vimtally {

class OutlinedLabel;
class RectShape;

// Pieces several pages build alike, each named by its design name. Each is a new child of the
// page, so one made later lies on top of those made before it.

// The coloured shape that fills the whole page behind its controls.
RectShape* pageBackground(QWidget* page, const char* name, const QColor& colour);

// A filled rectangle in a fixed box: the panels and their shadows.
RectShape* filledBox(QWidget* page, const char* name, QRect box, const QColor& colour);

// A caption with a black outline and a black shadow of the given depth.
OutlinedLabel* outlinedLabel(QWidget* page, const char* name, const QString& text, QRect box,
                             const QFont& font, const QColor& colour, int shadowDepth);

} // namespace vimtally
