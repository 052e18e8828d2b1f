#pragma once

#include "record/sheet_marking.h"
#include "ui/pages/lazy_page.h"

#include <QColor>

class QLabel;
class QPlainTextEdit;

namespace vimtally {

class ColorButton;
class RectShape;
class Sheet;
class SheetWidget;
struct Category;

// One of the three sheet pages: the sheet, its arm button, the black panel with the instructions
// and the read-out of the last cell chosen. The sheet lives in the week; the page shows it and
// marks the user's choices on it: the arm button arms, the press on a day cell marks it.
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

    SheetPage(Sheet& sheet, const Category& category, const Design& design,
              QWidget* parent = nullptr);

    // The start-up colours and widths: light cells, title-coloured titles, the item column 300
    // px wide and the arm button as wide as the sheet.
    void applyStartupColours();

protected:
    void build() override;

private:
    void styleForStartup();
    void arm();
    void showReadOutAndPark();
    // The read-out follows the keyboard's cursor too.
    void showReadOut(CellPos cell);
    void tellRestored(CellPos cell, const QString& how);
    void disarm();
    QString cellName(CellPos cell) const;

    Sheet& sheet_;
    SheetMarking marking_;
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
