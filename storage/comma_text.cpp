#include "storage/comma_text.h"

namespace vimtally {

namespace {

// Byte comparisons are unsigned so that bytes 128 to 255 are never taken for control codes.
bool isBlank(char c) {
    const auto code = static_cast<unsigned char>(c);
    return code >= 1 && code <= 32;
}

bool endsBareItem(char c) {
    return static_cast<unsigned char>(c) <= 32 || c == ',';
}

bool needsQuotes(std::string_view cell) {
    for (char c : cell)
        if (isBlank(c) || c == '"' || c == ',')
            return true;
    return false;
}

void appendCell(std::string& line, std::string_view cell) {
    if (!needsQuotes(cell)) {
        line += cell;
        return;
    }
    line += '"';
    for (char c : cell) {
        if (c == '"')
            line += '"';
        line += c;
    }
    line += '"';
}

std::size_t skipBlanks(std::string_view line, std::size_t pos) {
    while (pos < line.size() && isBlank(line[pos]))
        ++pos;
    return pos;
}

// Reads the quoted item whose opening quote is at pos; returns the position after it.
std::size_t readQuoted(std::string_view line, std::size_t pos, std::string& item) {
    ++pos;
    while (pos < line.size()) {
        if (line[pos] != '"') {
            item += line[pos++];
        } else if (pos + 1 < line.size() && line[pos + 1] == '"') {
            item += '"';
            pos += 2;
        } else {
            return pos + 1;
        }
    }
    // No closing quote: the item ends one character short of the line's end.
    if (!item.empty())
        item.pop_back();
    return pos;
}

} // namespace

std::string writeCommaText(const std::vector<std::string>& cells) {
    if (cells.size() == 1 && cells.front().empty())
        return "\"\"";
    std::string line;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0)
            line += ',';
        appendCell(line, cells[i]);
    }
    return line;
}

std::vector<std::string> readCommaText(std::string_view line) {
    // The line is a C string to this rule: a NUL byte ends it.
    if (const auto nul = line.find('\0'); nul != std::string_view::npos)
        line = line.substr(0, nul);

    std::vector<std::string> items;
    std::size_t pos = skipBlanks(line, 0);
    while (pos < line.size()) {
        std::string item;
        if (line[pos] == '"') {
            pos = readQuoted(line, pos, item);
        } else {
            const std::size_t start = pos;
            while (pos < line.size() && !endsBareItem(line[pos]))
                ++pos;
            item.assign(line.substr(start, pos - start));
        }
        items.push_back(item.empty() ? std::string(" ") : std::move(item));

        pos = skipBlanks(line, pos);
        if (pos < line.size() && line[pos] == ',')
            pos = skipBlanks(line, pos + 1);
    }
    return items;
}

} // namespace vimtally
