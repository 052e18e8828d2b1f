/*
 * Answers a reader's questions about a fixed text from the one string wholeText() gives, fetched
 * anew for each query, so offsets refer to the text as it stands at that call. The before, at and
 * after queries differ only in the side they hand to textByBoundary.
 */
#include "ui/accessibility/read_only_text.h"

#include "ui/accessibility/text_boundaries.h"

namespace vimtally {

void ReadOnlyText::selection(int, int* startOffset, int* endOffset) const {
    *startOffset = 0;
    *endOffset = 0;
}

QString ReadOnlyText::text(int startOffset, int endOffset) const {
    const QString whole = wholeText();
    // A negative start or an end before the start gives an empty string. An end past the text
    // needs no check, as mid stops at the last character: 1 to 10 of "abc" gives "bc".
    if (startOffset < 0 || endOffset < startOffset)
        return {};
    return whole.mid(startOffset, endOffset - startOffset);
}

QString ReadOnlyText::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                       int* startOffset, int* endOffset) const {
    return textByBoundary(TextSide::Before, offset, boundaryType, wholeText(), startOffset,
                          endOffset);
}

QString ReadOnlyText::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                   int* startOffset, int* endOffset) const {
    return textByBoundary(TextSide::At, offset, boundaryType, wholeText(), startOffset, endOffset);
}

QString ReadOnlyText::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                      int* startOffset, int* endOffset) const {
    return textByBoundary(TextSide::After, offset, boundaryType, wholeText(), startOffset,
                          endOffset);
}

// One run without attributes of its own covers the whole text.
QString ReadOnlyText::attributes(int, int* startOffset, int* endOffset) const {
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

} // namespace vimtally
