#pragma once

#include "ui/pages/lazy_page.h"

#include <QColor>

class QLabel;
class QPlainTextEdit;

namespace vimtally {

class ColorButton;
class RectShape;
class Sheet;
class SheetWidget;

// One of the three sheet pages: the sheet, its arm button, the black panel with the instructions
// and the read-out of the last cell chosen. The sheet's cells live in the window's record; the
// page shows them and reports the user's input.
class SheetPage : public LazyPage {
    Q_OBJECT

public:
    // What differs between the three pages, with each control's design name.
    struct Design {
        const char* pageName;
        const char* backgroundName;
        const char* shadowName;
        const char* readOutName;
        const char* sheetName;
        const char* armButtonName;
        const char* instructionsName;
        int armButtonLeft;
        QColor titleColour; // of the title cells, as built
    };

    SheetPage(Sheet& sheet, const Design& design, QWidget* parent = nullptr);

    QColor cellColour() const;
    void showReadOut(const QString& text);
    // The start-up colours and widths: light cells, title-coloured titles, the item column 300
    // px wide and the arm button as wide as the sheet.
    void applyStartupColours();

signals:
    void armClicked();
    // A press or a key reached a cell (after its select-cell event).
    void sheetClicked();
    // Any mouse button let go over the sheet.
    void sheetReleased();

protected:
    void build() override;

private:
    void styleForStartup();

    Sheet& sheet_;
    Design design_;
    bool startupColours_ = false;

    RectShape* background_ = nullptr;
    RectShape* instructionsShadow_ = nullptr;
    QLabel* readOut_ = nullptr;
    SheetWidget* sheetView_ = nullptr;
    ColorButton* armButton_ = nullptr;
    QPlainTextEdit* instructions_ = nullptr;
};

} // namespace vimtally
