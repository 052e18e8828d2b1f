#pragma once

#include <QColor>
#include <QWidget>

class QLabel;
class QPlainTextEdit;

namespace vimtally {

class ColorButton;
class RectShape;
class Sheet;
class SheetWidget;

// One of the three sheet pages: the sheet, its arm button, the black panel with the
// instructions and the read-out of the last cell chosen.
struct SheetPage {
    struct Design {
        int armButtonLeft;
        QColor titleColor; // of the title cells, as built
    };

    SheetPage(QWidget* page, Sheet& sheet, const Design& design);

    RectShape* background;
    RectShape* panel;
    QLabel* readOut;
    SheetWidget* grid;
    ColorButton* armButton;
    QPlainTextEdit* instructions;
};

} // namespace vimtally
