#pragma once

#include <QAccessible>
#include <QString>
#include <functional>

namespace vimtally {

// The items a reader moves through a text by (characters, words, sentences, lines, the whole
// text), answered for every boundary type by our text interfaces themselves: Qt's own answer
// for words and sentences never returns at the end of a text, where no next boundary exists.
//
// Offsets are clamped to the text, and -1 means its end. The item at the end of a text is its
// last word, sentence or line; no character lies there. Where no item lies before or after,
// the answer is empty, at the start or the end of the text. A line is read without its break.

// A stretch of the text that no item crosses (the whole text, or one line of it with its break)
// and where it starts.
struct TextRun {
    QString text;
    int start = 0;
};

enum class TextSide { Before, At, After };

// The item of the boundary type before, at or after offset in a text of characterCount
// characters; runAt gives the run that holds an offset (0 <= offset < characterCount).
QString textByBoundary(TextSide side, int offset, QAccessible::TextBoundaryType boundaryType,
                       int characterCount, const std::function<TextRun(int)>& runAt,
                       int* startOffset, int* endOffset);

// As above, over a text held whole.
QString textByBoundary(TextSide side, int offset, QAccessible::TextBoundaryType boundaryType,
                       const QString& text, int* startOffset, int* endOffset);

} // namespace vimtally
