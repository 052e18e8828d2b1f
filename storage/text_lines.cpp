#include "storage/text_lines.h"

namespace vimtally {

namespace {

constexpr std::string_view lineBreak = "\r\n";

} // namespace

TextLines splitLines(std::string_view bytes) {
    // Nothing after a NUL byte is read.
    if (const auto nul = bytes.find('\0'); nul != std::string_view::npos)
        bytes = bytes.substr(0, nul);

    TextLines text;
    std::size_t start = 0;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const char c = bytes[pos];
        if (c != '\r' && c != '\n') {
            ++pos;
            continue;
        }
        text.lines.emplace_back(bytes.substr(start, pos - start));
        // Only CR LF is one break; LF CR is two.
        pos += (c == '\r' && pos + 1 < bytes.size() && bytes[pos + 1] == '\n') ? 2 : 1;
        start = pos;
    }
    if (start < bytes.size())
        text.lines.emplace_back(bytes.substr(start));
    text.endsWithBreak = !bytes.empty() && (bytes.back() == '\r' || bytes.back() == '\n');
    return text;
}

std::size_t countLines(std::string_view bytes) {
    if (const auto nul = bytes.find('\0'); nul != std::string_view::npos)
        bytes = bytes.substr(0, nul);
    std::size_t count = 0;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const char c = bytes[pos];
        if (c != '\r' && c != '\n') {
            ++pos;
            continue;
        }
        ++count;
        pos += (c == '\r' && pos + 1 < bytes.size() && bytes[pos + 1] == '\n') ? 2 : 1;
    }
    // A last line without a break counts too.
    const bool openLine = !bytes.empty() && bytes.back() != '\r' && bytes.back() != '\n';
    return count + (openLine ? 1 : 0);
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
