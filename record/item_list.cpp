/*
 * Holds a list as runs over the loaded lines, which edits never change: a loaded run is a range of
 * line numbers, a typed run owns its texts. An edit splits runs at both ends of the replaced
 * stretch, swaps in the new runs, merges neighbours that fit, renumbers and then tells the
 * observers. The runs taken out are handed back, and putting them in again undoes the edit. They
 * refer to loaded lines by number, so they hold only while the same lines stay loaded.
 */
#include "record/item_list.h"

#include "record/byte_text.h"
#include "record/typed_lines.h"

#include <algorithm>
#include <cassert>
#include <iterator>
#include <utility>

namespace vimtally {

std::size_t LineRuns::lineCount() const {
    std::size_t count = 0;
    for (const Run& run : runs_)
        count += run.count;
    return count;
}

namespace {

bool isTyped(const LineRuns::Run& run) {
    return !run.typed.empty();
}

// Two neighbouring runs that make one: loaded lines that follow on in the file, or typed lines.
bool joins(const LineRuns::Run& first, const LineRuns::Run& second) {
    if (isTyped(first) || isTyped(second))
        return isTyped(first) && isTyped(second);
    return first.loadedFirst + first.count == second.loadedFirst;
}

LineRuns::Run typedRun(std::vector<std::u16string> lines) {
    const std::size_t count = lines.size();
    return {0, count, std::move(lines)};
}

// A line's text from a column on, or before it; a column past the end stands at the end.
std::u16string_view columnsFrom(std::u16string_view text, std::ptrdiff_t column) {
    return text.substr(std::min(static_cast<std::size_t>(column), text.size()));
}

std::u16string_view columnsBefore(std::u16string_view text, std::ptrdiff_t column) {
    return text.substr(0, static_cast<std::size_t>(column));
}

} // namespace

ItemList::ItemList() {
    clear();
}

// The observer list is emptied before the calls, so an observer that unregisters during one does
// not disturb the loop.
ItemList::~ItemList() {
    // Whoever still watches would read freed lines from now on: tell them, so the fault shows.
    for (ItemListObserver* observer : std::exchange(observers_, {}))
        observer->itemListDestroyed();
}

void ItemList::addObserver(ItemListObserver& observer) {
    observers_.push_back(&observer);
}

void ItemList::removeObserver(ItemListObserver& observer) {
    std::erase(observers_, &observer);
}

// An observer may unregister another (or itself) while it hears of a change.
void ItemList::tellReset() {
    // The loop walks a copy because a removal would invalidate iterators into observers_. Each
    // pointer is looked up again before use, as an observer removed meanwhile may no longer exist;
    // one added meanwhile does not hear of this change.
    const std::vector<ItemListObserver*> observers = observers_;
    for (ItemListObserver* observer : observers) {
        if (std::find(observers_.begin(), observers_.end(), observer) != observers_.end())
            observer->itemListReset();
    }
}

void ItemList::tellReplaced(std::size_t first, std::size_t removed, std::size_t added) {
    const std::vector<ItemListObserver*> observers = observers_;
    for (ItemListObserver* observer : observers) {
        if (std::find(observers_.begin(), observers_.end(), observer) != observers_.end())
            observer->itemLinesReplaced(first, removed, added);
    }
}

// One empty typed line, with nothing loaded: what a list is before its file is read.
void ItemList::clear() {
    loaded_ = {};
    runs_.clear();
    runs_.push_back(typedRun({std::u16string()}));
    overlong_ = false;
    edited_ = false;
    indexRuns();
}

void ItemList::setLines(TextLines lines) {
    loaded_ = std::move(lines);
    runs_.clear();
    if (!loaded_.lines.empty())
        runs_.push_back({0, loaded_.lines.size(), {}});
    // The typed empty line is the one shown after a final line break: a file "a" plus a break
    // shows two lines.
    if (loaded_.lines.empty() || loaded_.endsWithBreak)
        runs_.push_back(typedRun({std::u16string()}));
    overlong_.reset();
    edited_ = false;
    indexRuns();
    tellReset();
}

void ItemList::setText(std::u16string_view text) {
    runs_.clear();
    runs_.push_back(typedRun(splitTypedLines(text)));
    // No loaded run is left in the list, so no line is shown cut. loaded_ itself stays, for
    // linesLoaded().
    overlong_ = false;
    edited_ = true;
    indexRuns();
    tellReset();
}

TextLines ItemList::takeTextLines() {
    TextLines taken;
    // Must come before clear(), which drops both the runs and the loaded lines they refer to.
    if (edited_)
        taken = textLines();
    else
        taken = std::move(loaded_);
    clear();
    tellReset();
    return taken;
}

bool ItemList::hasOverlongLine() const {
    // Looks at the loaded lines alone and keeps the answer until the list is set or cleared, so
    // edits by replaceLines do not change it.
    if (!overlong_) {
        overlong_ =
            std::any_of(loaded_.lines.begin(), loaded_.lines.end(),
                        [](const std::string& line) { return line.size() > maxShownLineBytes; });
    }
    return *overlong_;
}

// Must follow every change to the runs, as locate() and lineCount() rely on it. Runs of 3, 1 and 5
// lines start at 0, 3 and 4, with 9 lines in all.
void ItemList::indexRuns() {
    runStarts_.resize(runs_.size());
    lineCount_ = 0;
    for (std::size_t i = 0; i < runs_.size(); ++i) {
        runStarts_[i] = lineCount_;
        lineCount_ += runs_[i].count;
    }
}

std::pair<std::size_t, std::size_t> ItemList::locate(std::size_t line) const {
    const auto after = std::upper_bound(runStarts_.begin(), runStarts_.end(), line);
    const auto run = static_cast<std::size_t>(after - runStarts_.begin()) - 1;
    return {run, line - runStarts_[run]};
}

std::u16string ItemList::lineText(std::size_t line) const {
    const auto [run, offset] = locate(line);
    const Run& found = runs_[run];
    if (isTyped(found))
        return found.typed[offset];
    const std::string_view bytes = loaded_.lines[found.loadedFirst + offset];
    return textOfBytes(bytes.substr(0, maxShownLineBytes));
}

TextPos ItemList::end() const {
    return {lineCount_ - 1, static_cast<std::ptrdiff_t>(lineText(lineCount_ - 1).size())};
}

std::u16string ItemList::text(TextPos from, TextPos to) const {
    if (from.line == to.line) {
        const std::u16string line = lineText(from.line);
        // The end is cut first, so that from.column still counts from the start of the line.
        return std::u16string(columnsFrom(columnsBefore(line, to.column), from.column));
    }
    std::u16string text(columnsFrom(lineText(from.line), from.column));
    for (std::size_t line = from.line + 1; line < to.line; ++line) {
        text += u'\n';
        text += lineText(line);
    }
    text += u'\n';
    text += columnsBefore(lineText(to.line), to.column);
    return text;
}

ItemList::Replaced ItemList::replace(TextPos from, TextPos to, std::u16string_view text) {
    std::vector<std::u16string> lines = splitTypedLines(text);
    const std::u16string first = lineText(from.line);
    const std::u16string last = from.line == to.line ? first : lineText(to.line);
    // The length of the old text after the replaced part, used to find where the new text ends.
    // Putting "XY" over columns 1 to 3 of "hello" keeps 2 units, makes "hXYlo" and ends at column
    // 5 - 2 = 3.
    const auto kept = static_cast<std::ptrdiff_t>(last.size()) - to.column;
    lines.front().insert(0, columnsBefore(first, from.column));
    lines.back().append(columnsFrom(last, to.column));

    Replaced replaced;
    replaced.firstLine = from.line;
    replaced.addedLines = lines.size();
    replaced.end = {from.line + replaced.addedLines - 1,
                    static_cast<std::ptrdiff_t>(lines.back().size()) - kept};
    LineRuns added;
    added.runs_.push_back(typedRun(std::move(lines)));
    // Whole lines are exchanged even when a few characters change, so `removed` holds the full old
    // lines. Undo puts them back over addedLines lines from firstLine.
    replaced.removed = replaceLines(from.line, to.line - from.line + 1, std::move(added));
    return replaced;
}

std::size_t ItemList::splitAt(std::size_t line) {
    // A place at or past the end gives the index after the last run, which fits both as an
    // insertion point and as the end of a range.
    if (line >= lineCount_)
        return runs_.size();
    const auto [run, offset] = locate(line);
    if (offset == 0)
        return run;
    Run& head = runs_[run];
    Run tail;
    tail.count = head.count - offset;
    if (isTyped(head)) {
        const auto cut = head.typed.begin() + static_cast<std::ptrdiff_t>(offset);
        tail.typed.assign(std::make_move_iterator(cut), std::make_move_iterator(head.typed.end()));
        head.typed.erase(cut, head.typed.end());
    } else {
        tail.loadedFirst = head.loadedFirst + offset;
    }
    head.count = offset;
    runs_.insert(runs_.begin() + static_cast<std::ptrdiff_t>(run) + 1, std::move(tail));
    runStarts_.insert(runStarts_.begin() + static_cast<std::ptrdiff_t>(run) + 1, line);
    return run + 1;
}

// Joins the run with the one after it when they make one, so that undo leaves no seams behind.
void ItemList::mergeAround(std::size_t run) {
    if (run + 1 >= runs_.size() || !joins(runs_[run], runs_[run + 1]))
        return;
    Run& first = runs_[run];
    Run& second = runs_[run + 1];
    first.count += second.count;
    // For two loaded runs both vectors are empty and only the count grows.
    first.typed.insert(first.typed.end(), std::make_move_iterator(second.typed.begin()),
                       std::make_move_iterator(second.typed.end()));
    runs_.erase(runs_.begin() + static_cast<std::ptrdiff_t>(run) + 1);
}

LineRuns ItemList::replaceLines(std::size_t first, std::size_t count, LineRuns lines) {
    assert(first + count <= lineCount_ && count + lines.lineCount() > 0);
    edited_ = true;
    // Typing changes one typed line: swapped in place, leaving the runs as they are.
    if (count == 1 && lines.runs_.size() == 1 && lines.runs_.front().count == 1 &&
        isTyped(lines.runs_.front())) {
        const auto [run, offset] = locate(first);
        if (isTyped(runs_[run])) {
            // The swap leaves the old text in `lines`, which goes back to the caller for undo.
            // Line counts and run starts stay as they were.
            std::swap(runs_[run].typed[offset], lines.runs_.front().typed.front());
            tellReplaced(first, 1, 1);
            return lines;
        }
    }
    const std::size_t added = lines.lineCount();
    // The front is split first: the second split can only insert runs behind `begin`, so that
    // index stays right. The other way round, `end` could be off by one.
    const std::size_t begin = splitAt(first);
    const std::size_t end = splitAt(first + count);
    const auto at = runs_.begin() + static_cast<std::ptrdiff_t>(begin);
    LineRuns removed;
    removed.runs_.assign(std::make_move_iterator(at),
                         std::make_move_iterator(runs_.begin() + static_cast<std::ptrdiff_t>(end)));
    runs_.erase(at, runs_.begin() + static_cast<std::ptrdiff_t>(end));
    const std::size_t addedRuns = lines.runs_.size();
    runs_.insert(runs_.begin() + static_cast<std::ptrdiff_t>(begin),
                 std::make_move_iterator(lines.runs_.begin()),
                 std::make_move_iterator(lines.runs_.end()));
    if (addedRuns > 0)
        mergeAround(begin + addedRuns - 1);
    if (begin > 0)
        mergeAround(begin - 1);
    // Comes before the observers are told, so that they can already ask for the new lines.
    indexRuns();
    tellReplaced(first, count, added);
    return removed;
}

TextLines ItemList::textLines() const {
    if (!edited_)
        return loaded_;
    TextLines typed;
    std::size_t count = lineCount_;
    // A single empty line stands for an empty list, so it gives no lines and no break.
    if (count == 1 && lineText(0).empty())
        return typed;
    // A last empty line is written as the final break, not as a line: "a", "b" and "" give two
    // lines with endsWithBreak set.
    typed.endsWithBreak = count > 1 && lineText(count - 1).empty();
    if (typed.endsWithBreak)
        --count;

    // Marks the loaded lines still in the list. This takes a pass of its own, because the encoder
    // is given all the marks before it encodes the first typed line.
    std::vector<bool> kept(loaded_.lines.size());
    for (std::size_t run = 0; run < runs_.size() && runStarts_[run] < count; ++run) {
        const Run& lines = runs_[run];
        const std::size_t inList = std::min(lines.count, count - runStarts_[run]);
        if (!isTyped(lines))
            std::fill_n(kept.begin() + static_cast<std::ptrdiff_t>(lines.loadedFirst), inList,
                        true);
    }
    TypedLineEncoder encoder(loaded_.lines, kept);
    typed.lines.reserve(count);
    for (std::size_t run = 0; run < runs_.size() && runStarts_[run] < count; ++run) {
        const Run& lines = runs_[run];
        // Cuts the last run short when its final empty line became the break: a run of 5 lines
        // starting at 3 gives 4 when count is 7.
        const std::size_t inList = std::min(lines.count, count - runStarts_[run]);
        for (std::size_t i = 0; i < inList; ++i) {
            if (isTyped(lines))
                typed.lines.push_back(encoder.bytes(lines.typed[i]));
            else
                typed.lines.push_back(loaded_.lines[lines.loadedFirst + i]);
        }
    }
    return typed;
}

} // namespace vimtally
