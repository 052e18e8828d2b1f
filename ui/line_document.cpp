/*
 * Keeps an editable text as a list of runs, where a run is either a range of lines in the loaded
 * file or a list of typed lines. An edit therefore rearranges runs and leaves the loaded lines
 * untouched. replace() turns a change of characters into whole lines and hands them to
 * replaceLines(), which cuts the runs at the edges, swaps the middle and returns what it took out,
 * ready to be put back. Line lookups rely on the run starts and line count that indexRuns()
 * derives, so these must match the runs whenever locate() is called. textLines() turns the runs
 * back into bytes for output.
 */
#include "ui/line_document.h"

#include "ui/text_codec.h"
#include "ui/typed_lines.h"

#include <algorithm>
#include <cassert>
#include <iterator>
#include <string_view>

namespace vimtally {

// Adds up the runs on each call; an empty set of runs gives 0.
std::size_t LineRuns::lineCount() const {
    std::size_t count = 0;
    for (const Run& run : runs_)
        count += run.count;
    return count;
}

namespace {

// A typed empty line is a list holding one empty string, so it still counts as typed.
bool isTyped(const LineRuns::Run& run) {
    return !run.typed.isEmpty();
}

// Two neighbouring runs that make one: loaded lines that follow on in the file, or typed lines.
bool joins(const LineRuns::Run& first, const LineRuns::Run& second) {
    if (isTyped(first) || isTyped(second))
        return isTyped(first) && isTyped(second);
    return first.loadedFirst + first.count == second.loadedFirst;
}

LineRuns::Run typedRun(QStringList lines) {
    // The count is read before the list is moved from.
    const auto count = static_cast<std::size_t>(lines.size());
    return {0, count, std::move(lines)};
}

} // namespace

LineDocument::LineDocument() {
    setText(QString());
    // setText() marks the document as edited, which a new one is not.
    edited_ = false;
}

void LineDocument::setLines(TextLines lines) {
    loaded_ = std::move(lines.lines);
    loadedEndsWithBreak_ = lines.endsWithBreak;
    runs_.clear();
    if (!loaded_.empty())
        runs_.push_back({0, loaded_.size(), {}});
    // The position after a final line break is shown as an empty typed line: a file with lines a
    // and b and a final break gives a loaded run of 2 and a typed run of 1. An empty file gets
    // that line too, so there is at least one line for end() to use.
    if (loaded_.empty() || loadedEndsWithBreak_)
        runs_.push_back(typedRun({QString()}));
    longest_ = 0;
    overlong_ = false;
    for (std::size_t i = 0; i < loaded_.size(); ++i) {
        // The strict comparison keeps the first of several equally long lines.
        if (loaded_[i].size() > loaded_[longest_].size())
            longest_ = i;
    }
    overlong_ = !loaded_.empty() && loaded_[longest_].size() > maxShownLineBytes;
    edited_ = false;
    indexRuns();
}

// The loaded lines stay in memory though no run refers to them now, because textLines() still
// gives them to the encoder.
void LineDocument::setText(const QString& text) {
    runs_.clear();
    runs_.push_back(typedRun(splitTypedLines(text)));
    longest_ = 0;
    overlong_ = false;
    edited_ = true;
    indexRuns();
}

// Runs of 3, 1 and 4 lines get the starts 0, 3 and 4, and a line count of 8.
void LineDocument::indexRuns() {
    runStarts_.resize(runs_.size());
    lineCount_ = 0;
    for (std::size_t i = 0; i < runs_.size(); ++i) {
        runStarts_[i] = lineCount_;
        lineCount_ += runs_[i].count;
    }
}

std::pair<std::size_t, std::size_t> LineDocument::locate(std::size_t line) const {
    const auto after = std::upper_bound(runStarts_.begin(), runStarts_.end(), line);
    const auto run = static_cast<std::size_t>(after - runStarts_.begin()) - 1;
    return {run, line - runStarts_[run]};
}

QString LineDocument::lineText(std::size_t line) const {
    const auto [run, offset] = locate(line);
    const Run& found = runs_[run];
    if (isTyped(found))
        return found.typed[static_cast<qsizetype>(offset)];
    const std::string_view bytes = loaded_[found.loadedFirst + offset];
    // The cut is made before decoding, so a huge line costs no more than its shown part.
    return displayText(bytes.substr(0, maxShownLineBytes));
}

TextPos LineDocument::end() const {
    return {lineCount_ - 1, lineText(lineCount_ - 1).size()};
}

// Expects from to be no later than to. Lines are joined with a plain newline, whatever break the
// file used.
QString LineDocument::text(TextPos from, TextPos to) const {
    if (from.line == to.line)
        return lineText(from.line).mid(from.column, to.column - from.column);
    QString text = lineText(from.line).mid(from.column);
    for (std::size_t line = from.line + 1; line < to.line; ++line) {
        text += QLatin1Char('\n');
        text += lineText(line);
    }
    text += QLatin1Char('\n');
    text += lineText(to.line).left(to.column);
    return text;
}

// The replaced range grows to whole lines by adding what stands before from and after to. In
// "abcdef", replacing columns 2 to 4 with "X", a break and "YZ" gives "abX" and "YZef"; two
// characters were kept at the end, so the new text ends at column 4 - 2 = 2 of the second line.
LineDocument::Replaced LineDocument::replace(TextPos from, TextPos to, const QString& text) {
    QStringList lines = splitTypedLines(text);
    const QString first = lineText(from.line);
    const QString last = from.line == to.line ? first : lineText(to.line);
    const qsizetype kept = last.size() - to.column;
    lines.front().prepend(first.left(from.column));
    lines.back().append(QStringView(last).mid(to.column));

    Replaced replaced;
    replaced.firstLine = from.line;
    replaced.addedLines = static_cast<std::size_t>(lines.size());
    replaced.end = {from.line + replaced.addedLines - 1, lines.back().size() - kept};
    LineRuns added;
    added.runs_.push_back(typedRun(std::move(lines)));
    replaced.removed = replaceLines(from.line, to.line - from.line + 1, std::move(added));
    return replaced;
}

// Makes a run begin at the line and returns its index, or the number of runs when the line is past
// the end. Splitting a loaded run of 10 at offset 4 leaves 4 lines in the head and 6 in a tail
// that starts 4 loaded lines further on.
std::size_t LineDocument::splitAt(std::size_t line) {
    if (line >= lineCount_)
        return runs_.size();
    const auto [run, offset] = locate(line);
    if (offset == 0)
        return run;
    Run& head = runs_[run];
    Run tail;
    tail.count = head.count - offset;
    if (isTyped(head)) {
        tail.typed = head.typed.mid(static_cast<qsizetype>(offset));
        head.typed.resize(static_cast<qsizetype>(offset));
    } else {
        tail.loadedFirst = head.loadedFirst + offset;
    }
    head.count = offset;
    // The insertion may move the runs in memory, so head must not be used after this.
    runs_.insert(runs_.begin() + static_cast<std::ptrdiff_t>(run) + 1, std::move(tail));
    // Keeps the starts in step, so that a second split can call locate() without a full
    // indexRuns().
    runStarts_.insert(runStarts_.begin() + static_cast<std::ptrdiff_t>(run) + 1, line);
    return run + 1;
}

// Joins the run with the one after it when they make one, so that undo leaves no seams behind.
void LineDocument::mergeAround(std::size_t run) {
    if (run + 1 >= runs_.size() || !joins(runs_[run], runs_[run + 1]))
        return;
    Run& first = runs_[run];
    Run& second = runs_[run + 1];
    first.count += second.count;
    first.typed.append(std::move(second.typed));
    runs_.erase(runs_.begin() + static_cast<std::ptrdiff_t>(run) + 1);
}

// Passing the returned runs back, with the same first line and the number of lines just added as
// count, undoes the change. Loaded runs are positions in loaded_, so runs taken out before a
// setLines() must not be put back after it.
LineRuns LineDocument::replaceLines(std::size_t first, std::size_t count, LineRuns lines) {
    assert(first + count <= lineCount_ && count + lines.lineCount() > 0);
    edited_ = true;
    // Typing changes one typed line: swapped in place, leaving the runs as they are.
    if (count == 1 && lines.runs_.size() == 1 && lines.runs_.front().count == 1 &&
        isTyped(lines.runs_.front())) {
        const auto [run, offset] = locate(first);
        if (isTyped(runs_[run])) {
            QString& line = runs_[run].typed[static_cast<qsizetype>(offset)];
            // After the swap, lines holds the old text and serves as the undo value. No count
            // changes, so the index stays valid.
            std::swap(line, lines.runs_.front().typed.front());
            return lines;
        }
    }
    // The earlier edge is split first: the second split inserts only behind it, so begin stays
    // correct. Iterators are taken after both splits, as an insertion would invalidate them.
    const std::size_t begin = splitAt(first);
    const std::size_t end = splitAt(first + count);
    const auto at = runs_.begin() + static_cast<std::ptrdiff_t>(begin);
    LineRuns removed;
    removed.runs_.assign(std::make_move_iterator(at),
                         std::make_move_iterator(runs_.begin() + static_cast<std::ptrdiff_t>(end)));
    runs_.erase(at, runs_.begin() + static_cast<std::ptrdiff_t>(end));
    const std::size_t added = lines.runs_.size();
    runs_.insert(runs_.begin() + static_cast<std::ptrdiff_t>(begin),
                 std::make_move_iterator(lines.runs_.begin()),
                 std::make_move_iterator(lines.runs_.end()));
    if (added > 0)
        mergeAround(begin + added - 1);
    if (begin > 0)
        mergeAround(begin - 1);
    indexRuns();
    return removed;
}

TextLines LineDocument::textLines() const {
    // An unedited document gives back the loaded lines without decoding them.
    if (!edited_)
        return {loaded_, loadedEndsWithBreak_};
    TextLines typed;
    std::size_t count = lineCount_;
    if (count == 1 && lineText(0).isEmpty())
        return typed;
    // A last empty line stands for the final break and is not stored as a line: "a", "b" and ""
    // become two lines with endsWithBreak set.
    typed.endsWithBreak = count > 1 && lineText(count - 1).isEmpty();
    if (typed.endsWithBreak)
        --count;

    // Marking the loaded lines still in use takes a pass of its own, since the encoder receives
    // the marks before it encodes the first typed line.
    std::vector<bool> kept(loaded_.size());
    for (std::size_t run = 0; run < runs_.size() && runStarts_[run] < count; ++run) {
        const Run& lines = runs_[run];
        // Shortens the last run when it also holds the dropped empty line.
        const std::size_t inList = std::min(lines.count, count - runStarts_[run]);
        if (!isTyped(lines))
            std::fill_n(kept.begin() + static_cast<std::ptrdiff_t>(lines.loadedFirst), inList,
                        true);
    }
    TypedLineEncoder encoder(loaded_, kept);
    typed.lines.reserve(count);
    for (std::size_t run = 0; run < runs_.size() && runStarts_[run] < count; ++run) {
        const Run& lines = runs_[run];
        const std::size_t inList = std::min(lines.count, count - runStarts_[run]);
        for (std::size_t i = 0; i < inList; ++i) {
            if (isTyped(lines))
                typed.lines.push_back(encoder.bytes(lines.typed[static_cast<qsizetype>(i)]));
            else
                typed.lines.push_back(loaded_[lines.loadedFirst + i]);
        }
    }
    return typed;
}

} // namespace vimtally
