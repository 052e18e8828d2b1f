#pragma once

#include "record/cell_history.h"
#include "record/sheet.h"
#include "ui/sheet/sheet_layout.h"

#include <QAbstractScrollArea>
#include <QColor>

class QLineEdit;

namespace vimtally {

class InPlaceEditor;

// A view of a sheet it does not own: draws the cells with the title row and column frozen, and
// turns mouse and key input into the sheet's select-cell event and its own click and release
// signals, in the order the marking protocol relies on. The keyboard has a cursor of its own on
// the day cells of the item rows: moving it touches nothing; Space or Enter presses its cell.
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

    // The keyboard's cursor: a day cell of a row naming an item, the first item's Monday until
    // moved; outside the sheet while no row names an item.
    CellPos cursorCell() const;
    // Moves the cursor to a cell of the items (the nearest one), scrolling it into view.
    void setCursorCell(CellPos cell);

    bool isEditorVisible() const;
    // Made when a cell is first edited; null until then.
    QLineEdit* editor() const;

    QSize sizeHint() const override;

signals:
    // A press or a key reached a cell, after the sheet's select-cell event for it.
    void clicked();
    // A mouse button, any of them, was let go over the sheet, or a key press on a cell ended.
    void released();
    // A key moved the cursor.
    void cursorMoved(CellPos cell);
    // Ctrl+Z took back the change to a cell; Ctrl+Shift+Z or Ctrl+Y made it again.
    void undone(CellPos cell);
    void redone(CellPos cell);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void cellChanged(CellPos cell) override;
    void shapeChanged() override;
    void selectionChanged(CellPos oldAnchor, CellPos oldCurrent) override;
    void sheetDestroyed() override;

    bool isDayCell(CellPos cell) const;
    // Raises select-cell when the cell is not the current one, then makes it current,
    // scrolls it into view and places the editor.
    void moveTo(CellPos cell);
    void moveCursorByKey(int key, Qt::KeyboardModifiers modifiers);
    // A press and release of the mouse on the cursor's cell, with no editor.
    void pressCursorCell();
    void editorHandedOver(int key, Qt::KeyboardModifiers modifiers);
    // Keeps what a press wrote into the cell, for Ctrl+Z.
    void pressCell(CellPos cell);
    // Ctrl+Z, Ctrl+Shift+Z or Ctrl+Y; false for any other key.
    bool stepHistory(int key, Qt::KeyboardModifiers modifiers);
    void scrollToShow(CellPos cell);
    // Shows the editor on a cell, or hides it when that cell is out of the sheet or of view.
    void placeEditor(CellPos cell);
    bool showsCursor() const;
    void updateCursorCell();
    void hideEditor();
    void layoutChanged();
    void updateScrollBars();
    void syncViewPosition();
    QRect rangeRect(CellPos a, CellPos b) const;
    void drawCell(QPainter& painter, CellPos cell, const QRect& rect);
    void storeEditorText(const QString& text);
    void setEditorColor();
    InPlaceEditor* ensureEditor();
    void announceFocusedCell();

    Sheet& sheet_;
    SheetLayout layout_;
    // Made on first use: a line edit lays its text out in the application's default font while
    // it is built, which would otherwise load a font no sheet shows.
    InPlaceEditor* editor_ = nullptr;
    CellPos editorCell_{-1, -1};
    CellHistory history_;
    // The editor's text was stored since it was placed: further typing continues that change.
    bool editStored_ = false;
    CellPos cursor_{0, 0};
    // The cursor is drawn once the keyboard is in use here, so a mouse user sees the sheet as
    // ever.
    bool keyboardInUse_ = false;
    // The cell a double-click opens the editor on when its button is let go.
    CellPos editOnRelease_{-1, -1};
    QColor cellColor_ = Qt::white;
    QColor titleColor_;
    QColor lineColor_{64, 64, 64};
};

} // namespace vimtally
