#include "ui/accessibility/text_boundaries.h"

#include <QTextBoundaryFinder>
#include <algorithm>

namespace vimtally {

namespace {

struct Item {
    int start = 0;
    int end = 0;
};

// The item of a run that holds at (an offset into the run, at < its length). Every boundary is
// taken for characters and sentences; for words only those that start or end one, so the space
// between two words is an item of its own.
Item itemInRun(const QString& run, int at, QAccessible::TextBoundaryType boundaryType) {
    const int length = int(run.size());
    if (boundaryType == QAccessible::LineBoundary ||
        boundaryType == QAccessible::ParagraphBoundary) {
        const int lineStart = at == 0 ? 0 : int(run.lastIndexOf(QLatin1Char('\n'), at - 1)) + 1;
        const int lineEnd = int(run.indexOf(QLatin1Char('\n'), at));
        return {lineStart, lineEnd < 0 ? length : lineEnd};
    }
    const auto type = boundaryType == QAccessible::WordBoundary ? QTextBoundaryFinder::Word
                      : boundaryType == QAccessible::SentenceBoundary
                          ? QTextBoundaryFinder::Sentence
                          : QTextBoundaryFinder::Grapheme;
    const auto counts = [boundaryType](const QTextBoundaryFinder& finder) {
        return boundaryType != QAccessible::WordBoundary ||
               (finder.boundaryReasons() &
                (QTextBoundaryFinder::StartOfItem | QTextBoundaryFinder::EndOfItem));
    };
    QTextBoundaryFinder finder(type, run);
    finder.setPosition(at);
    Item item{at, length};
    if (!finder.isAtBoundary() || !counts(finder)) {
        // Positions only fall: the start of the run ends the search.
        qsizetype previous = 0;
        do
            previous = finder.toPreviousBoundary();
        while (previous > 0 && !counts(finder));
        item.start = int(std::max<qsizetype>(previous, 0));
    }
    finder.setPosition(at);
    // Positions only rise, and the end of the run is always a boundary.
    qsizetype next = 0;
    do
        next = finder.toNextBoundary();
    while (next > 0 && next < length && !counts(finder));
    item.end = next > 0 ? int(std::min<qsizetype>(next, length)) : length;
    return item;
}

// The item that holds offset (0 <= offset < count), in offsets of the whole text, with its text.
QString itemAt(int offset, QAccessible::TextBoundaryType boundaryType,
               const std::function<TextRun(int)>& runAt, Item* item) {
    const TextRun run = runAt(offset);
    const int at = std::clamp(offset - run.start, 0, std::max(int(run.text.size()) - 1, 0));
    const Item inRun = itemInRun(run.text, at, boundaryType);
    *item = {run.start + inRun.start, run.start + inRun.end};
    return run.text.mid(inRun.start, inRun.end - inRun.start);
}

// Where the item after one that ends at end starts: a line's break lies between them.
int nextStart(int end, int count, const std::function<TextRun(int)>& runAt,
              QAccessible::TextBoundaryType boundaryType) {
    if ((boundaryType != QAccessible::LineBoundary &&
         boundaryType != QAccessible::ParagraphBoundary) ||
        end >= count)
        return end;
    const TextRun run = runAt(end);
    const int at = end - run.start;
    return at >= 0 && at < run.text.size() && run.text[at] == QLatin1Char('\n') ? end + 1 : end;
}

QString none(int at, int* startOffset, int* endOffset) {
    *startOffset = *endOffset = at;
    return {};
}

// The whole text, read run by run.
QString wholeText(int count, const std::function<TextRun(int)>& runAt) {
    const TextRun first = runAt(0);
    if (first.start == 0 && first.text.size() == count)
        return first.text;
    QString text;
    for (int at = 0; at < count;) {
        const TextRun run = runAt(at);
        if (run.text.isEmpty())
            break;
        text += run.text.mid(at - run.start);
        at = run.start + int(run.text.size());
    }
    return text;
}

} // namespace

QString textByBoundary(TextSide side, int offset, QAccessible::TextBoundaryType boundaryType,
                       int characterCount, const std::function<TextRun(int)>& runAt,
                       int* startOffset, int* endOffset) {
    const int count = std::max(characterCount, 0);
    offset = offset == -1 ? count : std::clamp(offset, 0, count);
    if (count == 0)
        return none(0, startOffset, endOffset);
    if (boundaryType == QAccessible::NoBoundary) {
        if (side == TextSide::Before)
            return none(0, startOffset, endOffset);
        if (side == TextSide::After)
            return none(count, startOffset, endOffset);
        *startOffset = 0;
        *endOffset = count;
        return wholeText(count, runAt);
    }

    // At the end of the text lies no character, but the last word, sentence or line.
    Item at{count, count};
    QString atText;
    if (offset < count || boundaryType != QAccessible::CharBoundary)
        atText = itemAt(std::min(offset, count - 1), boundaryType, runAt, &at);
    // A text that ends with a break ends with an empty line.
    if (offset == count && at.end < count) {
        at = {count, count};
        atText.clear();
    }

    if (side == TextSide::At) {
        *startOffset = at.start;
        *endOffset = at.end;
        return atText;
    }
    Item found;
    QString text;
    if (side == TextSide::Before) {
        if (at.start == 0)
            return none(0, startOffset, endOffset);
        text = itemAt(at.start - 1, boundaryType, runAt, &found);
    } else {
        const int next = nextStart(at.end, count, runAt, boundaryType);
        if (next >= count)
            return none(count, startOffset, endOffset);
        text = itemAt(next, boundaryType, runAt, &found);
    }
    *startOffset = found.start;
    *endOffset = found.end;
    return text;
}

QString textByBoundary(TextSide side, int offset, QAccessible::TextBoundaryType boundaryType,
                       const QString& text, int* startOffset, int* endOffset) {
    return textByBoundary(
        side, offset, boundaryType, int(text.size()),
        [&text](int) {
            return TextRun{text, 0};
        },
        startOffset, endOffset);
}

} // namespace vimtally
