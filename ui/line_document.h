#pragma once

#include "record/text_lines.h"

#include <QString>
#include <QStringList>
#include <compare>
#include <cstddef>
#include <string>
#include <vector>

namespace vimtally {

// A place in a document: a line, and a place in the text the line shows (in UTF-16 code units).
struct TextPos {
    std::size_t line = 0;
    qsizetype column = 0;
    friend auto operator<=>(const TextPos&, const TextPos&) = default;
};

// Lines taken out of a document, to be put back by undo or redo.
class LineRuns {
public:
    // A run of loaded lines, by number, or of typed lines, by their text (typed not empty).
    struct Run {
        std::size_t loadedFirst = 0;
        std::size_t count = 0;
        QStringList typed;
    };

    std::size_t lineCount() const;

private:
    friend class LineDocument;
    std::vector<Run> runs_;
};

// The lines of an item list as an editor holds them. Loaded lines stay the bytes they were read as,
// one copy, decoded only when asked for; a line the user changes becomes a typed line, its text.
// The document is a sequence of runs, each a stretch of loaded lines or of typed lines, so an
// unedited list costs nothing beside its bytes and an edit costs in proportion to what it touched.
// There is always at least one line: an empty list shows as one empty line, and a list that ends
// with a line break has an empty line after it, as in any text editor.
class LineDocument {
public:
    LineDocument();

    // Takes the lines as loaded; textLines() gives them back as they were until an edit.
    void setLines(TextLines lines);
    // Takes a typed text; an edit of the whole list.
    void setText(const QString& text);

    std::size_t lineCount() const { return lineCount_; }
    // The text a line shows: a loaded line decoded (UTF-8 when valid, else Latin-1), and cut at
    // maxShownLineBytes.
    QString lineText(std::size_t line) const;
    TextPos end() const;
    // The text between two places, lines joined by '\n'.
    QString text(TextPos from, TextPos to) const;
    QString toPlainText() const { return text({}, end()); }

    // A loaded line is longer than maxShownLineBytes: the list is shown cut and kept as loaded.
    bool hasOverlongLine() const { return overlong_; }
    // The loaded line with the most bytes, likely among the widest, by its number while the list
    // is unedited; 0 when there is none.
    std::size_t longestLoadedLine() const { return longest_; }
    bool isEdited() const { return edited_; }

    struct Replaced {
        std::size_t firstLine = 0;  // the lines from here ...
        LineRuns removed;           // ... that were replaced
        std::size_t addedLines = 0; // and how many took their place
        TextPos end;                // the place after the new text
    };
    // Puts `text` in place of the text from `from` to `to` (from <= to); its line breaks split
    // lines (splitTypedLines).
    Replaced replace(TextPos from, TextPos to, const QString& text);
    // Puts lines taken out earlier in place of `count` lines from `first`, and gives those back.
    LineRuns replaceLines(std::size_t first, std::size_t count, LineRuns lines);

    // The list as bytes: as loaded until an edit; after one, the text's lines, loaded lines still
    // in the list with their own bytes and typed ones by TypedLineEncoder, ending with a line break
    // when the text does (when its last line is empty).
    TextLines textLines() const;

private:
    using Run = LineRuns::Run;
    // The run holding a line, and the line's place in it.
    std::pair<std::size_t, std::size_t> locate(std::size_t line) const;
    // Splits runs so that one begins at `line`; gives that run's index.
    std::size_t splitAt(std::size_t line);
    void mergeAround(std::size_t run);
    void indexRuns();

    std::vector<std::string> loaded_;
    bool loadedEndsWithBreak_ = false;
    std::vector<Run> runs_;
    std::vector<std::size_t> runStarts_; // the first line of each run
    std::size_t lineCount_ = 0;
    std::size_t longest_ = 0;
    bool overlong_ = false;
    bool edited_ = false;
};

} // namespace vimtally
