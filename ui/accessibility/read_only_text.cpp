#include "ui/accessibility/read_only_text.h"

namespace vimtally {

void ReadOnlyText::selection(int, int* startOffset, int* endOffset) const {
    *startOffset = 0;
    *endOffset = 0;
}

QString ReadOnlyText::text(int startOffset, int endOffset) const {
    const QString whole = wholeText();
    if (startOffset < 0 || endOffset < startOffset)
        return {};
    return whole.mid(startOffset, endOffset - startOffset);
}

// One run without attributes of its own covers the whole text.
QString ReadOnlyText::attributes(int, int* startOffset, int* endOffset) const {
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

} // namespace vimtally
