#include "fuzz_check.h"
#include "storage/text_lines.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

using vimtally::TextLines;

namespace {

// The line rules written out a second time, one byte at a time, to compare against.
TextLines referenceLines(std::string_view bytes) {
    TextLines text;
    std::string line;
    bool lineOpen = false;
    for (std::size_t i = 0; i < bytes.size() && bytes[i] != '\0'; ++i) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n') {
            line += c;
            lineOpen = true;
            text.endsWithBreak = false;
            continue;
        }
        text.lines.push_back(line);
        line.clear();
        lineOpen = false;
        text.endsWithBreak = true;
        if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
    }
    if (lineOpen)
        text.lines.push_back(line);
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const TextLines text = vimtally::splitLines(bytes);
    check(text == referenceLines(bytes), "splitLines follows the line rules");
    // The bound on a file's lines is checked by counting them first.
    check(vimtally::countLines(bytes) == text.lines.size(), "countLines counts splitLines' lines");

    // Lines read hold no CR, LF or NUL, so both writers' texts read back as the same lines.
    const TextLines listed = vimtally::splitLines(vimtally::joinListLines(text.lines));
    check(listed.lines == text.lines, "list text reads back as its lines");
    check(listed.endsWithBreak == !text.lines.empty(), "list text ends with a break");
    check(vimtally::splitLines(vimtally::joinEditorText(text)) == text,
          "editor text reads back as its lines and final break");
    return 0;
}
