#pragma once

#include "record/sheet.h"
#include "ui/sheet/sheet_layout.h"

#include <QAbstractScrollArea>
#include <QColor>

class QLineEdit;

namespace vimtally {

class InPlaceEditor;

// A view of a sheet it does not own: draws the cells with the title row and column frozen, and
// turns mouse and key input into the sheet's select-cell event and its own click, mouse and
// double-click signals, in the order the marking protocol relies on.
class SheetWidget : public QAbstractScrollArea, private SheetObserver {
    Q_OBJECT
    Q_PROPERTY(QColor cellColor READ cellColor WRITE setCellColor)
    Q_PROPERTY(QColor titleColor READ titleColor WRITE setTitleColor)

public:
    explicit SheetWidget(Sheet& sheet, QWidget* parent = nullptr);
    ~SheetWidget() override;

    Sheet& sheet() { return sheet_; }
    const Sheet& sheet() const { return sheet_; }

    QColor cellColor() const { return cellColor_; }
    void setCellColor(const QColor& color);
    // The colour of the title row and column.
    QColor titleColor() const { return titleColor_; }
    void setTitleColor(const QColor& color);
    QColor lineColor() const { return lineColor_; }

    int colWidth(int col) const { return layout_.colWidth(col); }
    void setColWidth(int col, int width);

    // In viewport coordinates; empty when the cell is not in view.
    QRect cellRect(CellPos cell) const { return layout_.cellRect(cell); }
    int topRow() const { return layout_.topRow(); }
    // The cell under a point of the viewport; outside the sheet where there is none.
    CellPos cellAt(QPoint pos) const { return layout_.cellAt(pos); }

    // The sheet's accessible interface has one child for each cell, title cells included, row
    // by row: this is the child's index, by which changes are announced.
    int accessibleIndex(CellPos cell) const { return cell.row * sheet_.colCount() + cell.col; }

    bool isEditorVisible() const;
    // Made when a cell is first edited; null until then.
    QLineEdit* editor() const;

    QSize sizeHint() const override;

signals:
    // A press or a key reached a cell, after the sheet's select-cell event for it.
    void clicked();
    // A mouse button, any of them, was let go over the sheet.
    void released();

protected:
    bool event(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void cellChanged(CellPos cell) override;
    void shapeChanged() override;
    void selectionChanged(CellPos oldAnchor, CellPos oldCurrent) override;
    void sheetDestroyed() override;

    bool isDayCell(CellPos cell) const;
    // Raises select-cell when the cell is not the current one, then makes it current,
    // scrolls it into view and places the editor.
    void moveTo(CellPos cell, bool moveAnchor);
    void moveByKey(int key, Qt::KeyboardModifiers modifiers);
    void scrollToShow(CellPos cell);
    // Shows the editor on the current cell, or hides it when that cell is out of the sheet.
    void placeEditor();
    void hideEditor();
    void layoutChanged();
    void updateScrollBars();
    void syncViewPosition();
    QRect rangeRect(CellPos a, CellPos b) const;
    void drawCell(QPainter& painter, CellPos cell, const QRect& rect);
    void storeEditorText(const QString& text);
    void setEditorColor();
    InPlaceEditor* ensureEditor();
    void announceCurrentCell();

    Sheet& sheet_;
    SheetLayout layout_;
    // Made on first use: a line edit lays its text out in the application's default font while
    // it is built, which would otherwise load a font no sheet shows.
    InPlaceEditor* editor_ = nullptr;
    CellPos editorCell_{-1, -1};
    // Shift or Ctrl pressed with no other key since: it moves when let go.
    int modifierAlone_ = 0;
    QColor cellColor_ = Qt::white;
    QColor titleColor_;
    QColor lineColor_{64, 64, 64};
};

} // namespace vimtally
