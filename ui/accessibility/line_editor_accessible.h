#pragma once

#include "ui/accessibility/text_boundaries.h"

#include <QAccessibleWidget>

namespace vimtally {

class LineEditor;

// What a screen reader reads of a LineEditor: an editable text, multi-line, with its text, caret
// and selection as offsets into the whole text (lines joined by '\n'), as it read them of the
// plain text editor before. A line is read without its line break, as Qt's plain text editor
// gives it: the platform bridge measures a range with the character after its end, so a line
// that held its break would reach onto the next line, and a reader's review of the screen would
// place it between two lines of the lists beside it. The scroll bars are left out, as a list
// view leaves out its own: the text is read and moved through by its caret, and in a review of
// the screen an empty scroll bar reads as a blank line of its own.
class LineEditorAccessible : public QAccessibleWidget,
                             public QAccessibleTextInterface,
                             public QAccessibleEditableTextInterface {
public:
    explicit LineEditorAccessible(LineEditor* editor);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text type) const override;
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                             int* startOffset, int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                            int* startOffset, int* endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int startOffset, int endOffset, const QString& text) override;

private:
    LineEditor* editor() const;
    // The line that holds an offset, with its break, and where it starts.
    TextRun lineRun(int offset) const;
    QString textByBoundary(TextSide side, int offset, QAccessible::TextBoundaryType boundaryType,
                           int* startOffset, int* endOffset) const;
};

} // namespace vimtally
