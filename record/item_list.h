#pragma once

#include "record/text_lines.h"

#include <compare>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vimtally {

// A place in an item list: a line, and a place in the text the line shows (in UTF-16 code units).
struct TextPos {
    std::size_t line = 0;
    std::ptrdiff_t column = 0;
    friend auto operator<=>(const TextPos&, const TextPos&) = default;
};

// Lines taken out of an item list, to be put back by undo or redo.
class LineRuns {
public:
    // A run of loaded lines, by number, or of typed lines, by their text (typed not empty).
    struct Run {
        std::size_t loadedFirst = 0;
        std::size_t count = 0;
        std::vector<std::u16string> typed;
    };

    std::size_t lineCount() const;

private:
    friend class ItemList;
    std::vector<Run> runs_;
};

// What a view of an item list hears: every change, as it happens.
class ItemListObserver {
public:
    // The list took new lines (loaded, a whole text set, or its lines taken away): nothing a view
    // kept of the lines before holds any more.
    virtual void itemListReset() = 0;
    // Lines [first, first + removed) became `added` others.
    virtual void itemLinesReplaced(std::size_t first, std::size_t removed, std::size_t added) = 0;
    // The list is going while this observer still watches it: a view outlived what it shows,
    // which is a fault of whoever owns the two. The observer must not touch the list again.
    virtual void itemListDestroyed() = 0;

protected:
    ItemListObserver() = default;
    ItemListObserver(const ItemListObserver&) = default;
    ItemListObserver& operator=(const ItemListObserver&) = default;
    ~ItemListObserver() = default;
};

// The lines of an item list. Loaded lines stay the bytes they were read as, one copy, decoded only
// when asked for; a line the user changes becomes a typed line, its text. The list is a sequence
// of runs, each a stretch of loaded lines or of typed lines, so an unedited list costs nothing
// beside its bytes and an edit costs in proportion to what it touched. There is always at least
// one line: an empty list shows as one empty line, and a list that ends with a line break has an
// empty line after it, as in any text editor.
class ItemList {
public:
    ItemList();
    ~ItemList();
    // Views watch a list by its address.
    ItemList(const ItemList&) = delete;
    ItemList& operator=(const ItemList&) = delete;

    // A view registers to hear of every change, and unregisters before it goes.
    void addObserver(ItemListObserver& observer);
    void removeObserver(ItemListObserver& observer);

    // Takes the lines as loaded; textLines() gives them back as they were until an edit.
    void setLines(TextLines lines);
    // Takes a typed text; an edit of the whole list. Its line breaks split lines
    // (splitTypedLines).
    void setText(std::u16string_view text);

    // The list as bytes: as loaded until an edit; after one, the text's lines, loaded lines still
    // in the list with their own bytes and typed ones by TypedLineEncoder, ending with a line break
    // when the text does (when its last line is empty).
    TextLines textLines() const;
    // The lines as loaded while no edit has changed the list, which is then what textLines()
    // gives, without a copy (a save writes them from here); null after an edit.
    const TextLines* linesAsLoaded() const { return edited_ ? nullptr : &loaded_; }
    // The lines setLines took, whatever was edited since (edits refer into them, never change
    // them): what a close puts another program's changes to the file together with.
    const TextLines& linesLoaded() const { return loaded_; }
    // What textLines() gives, leaving the list empty. A list as loaded hands its lines over
    // without copying them.
    TextLines takeTextLines();

    std::size_t lineCount() const { return lineCount_; }
    // The text a line shows: a loaded line decoded (UTF-8 when valid, else Latin-1), and cut at
    // maxShownLineBytes.
    std::u16string lineText(std::size_t line) const;
    TextPos end() const;
    // The text between two places, lines joined by '\n'.
    std::u16string text(TextPos from, TextPos to) const;
    std::u16string wholeText() const { return text({}, end()); }
    // A loaded line is longer than maxShownLineBytes: the list is shown cut and kept as loaded.
    bool hasOverlongLine() const;

    struct Replaced {
        std::size_t firstLine = 0;  // the lines from here ...
        LineRuns removed;           // ... that were replaced
        std::size_t addedLines = 0; // and how many took their place
        TextPos end;                // the place after the new text
    };
    // Puts `text` in place of the text from `from` to `to` (from <= to); its line breaks split
    // lines (splitTypedLines).
    Replaced replace(TextPos from, TextPos to, std::u16string_view text);
    // Puts lines taken out earlier in place of `count` lines from `first`, and gives those back.
    LineRuns replaceLines(std::size_t first, std::size_t count, LineRuns lines);

private:
    using Run = LineRuns::Run;
    void clear();
    // The run holding a line, and the line's place in it.
    std::pair<std::size_t, std::size_t> locate(std::size_t line) const;
    // Splits runs so that one begins at `line`; gives that run's index.
    std::size_t splitAt(std::size_t line);
    void mergeAround(std::size_t run);
    void indexRuns();
    void tellReset();
    void tellReplaced(std::size_t first, std::size_t removed, std::size_t added);

    TextLines loaded_;
    std::vector<Run> runs_;
    std::vector<std::size_t> runStarts_; // the first line of each run
    std::size_t lineCount_ = 0;
    // Found on first ask: a long list is loaded twice at start-up (as read, then sorted), and
    // only a view asks.
    mutable std::optional<bool> overlong_;
    bool edited_ = false;
    std::vector<ItemListObserver*> observers_;
};

} // namespace vimtally
