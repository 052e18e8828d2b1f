#include "storage/text_lines.h"

#include <algorithm>
#include <cstring>

namespace vimtally {

namespace {

constexpr std::string_view lineBreak = "\r\n";

// Nothing after a NUL byte is read.
std::string_view textBeforeNul(std::string_view bytes) {
    const auto nul = bytes.find('\0');
    return nul == std::string_view::npos ? bytes : bytes.substr(0, nul);
}

// Finds the line breaks with memchr, which scans many bytes at a time: long lines cost little.
// The next CR and the next LF are each looked for again only once passed, so the text is
// scanned once for each.
class BreakFinder {
public:
    explicit BreakFinder(std::string_view text) : text_(text) {}

    // The next CR or LF at or after pos, or the text's size.
    std::size_t next(std::size_t pos) {
        if (nextCr_ == std::string_view::npos || nextCr_ < pos)
            nextCr_ = find('\r', pos);
        if (nextLf_ == std::string_view::npos || nextLf_ < pos)
            nextLf_ = find('\n', pos);
        return std::min(nextCr_, nextLf_);
    }

private:
    std::size_t find(char c, std::size_t pos) const {
        const void* found = std::memchr(text_.data() + pos, c, text_.size() - pos);
        return found ? static_cast<std::size_t>(static_cast<const char*>(found) - text_.data())
                     : text_.size();
    }

    std::string_view text_;
    // npos until first looked for; the text's size once there is none left.
    std::size_t nextCr_ = std::string_view::npos;
    std::size_t nextLf_ = std::string_view::npos;
};

// Calls onLine(line) for every line; gives whether the text ends with a break.
template <typename OnLine> bool forEachLine(std::string_view text, OnLine onLine) {
    BreakFinder breaks(text);
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = breaks.next(start);
        if (end == text.size())
            break;
        onLine(text.substr(start, end - start));
        // Only CR LF is one break; LF CR is two.
        start =
            end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
    }
    if (start < text.size())
        onLine(text.substr(start));
    return !text.empty() && (text.back() == '\r' || text.back() == '\n');
}

} // namespace

TextLines splitLines(std::string_view bytes) {
    bytes = textBeforeNul(bytes);
    TextLines text;
    // Counting first costs little and spares the growing list its copies and its peak.
    text.lines.reserve(countLines(bytes));
    text.endsWithBreak =
        forEachLine(bytes, [&text](std::string_view line) { text.lines.emplace_back(line); });
    return text;
}

std::size_t countLines(std::string_view bytes) {
    std::size_t count = 0;
    forEachLine(textBeforeNul(bytes), [&count](std::string_view) { ++count; });
    return count;
}

std::string joinListLines(const std::vector<std::string>& lines) {
    std::size_t size = 0;
    for (const auto& line : lines)
        size += line.size() + lineBreak.size();
    std::string bytes;
    bytes.reserve(size);
    for (const auto& line : lines) {
        bytes += line;
        bytes += lineBreak;
    }
    return bytes;
}

std::string joinEditorText(const TextLines& text) {
    std::string bytes = joinListLines(text.lines);
    if (!text.endsWithBreak && !bytes.empty())
        bytes.resize(bytes.size() - lineBreak.size());
    return bytes;
}

} // namespace vimtally
