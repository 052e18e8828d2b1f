#include "fuzz_check.h"
#include "storage/comma_text.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fuzzer/FuzzedDataProvider.h>
#include <string>
#include <string_view>
#include <vector>

namespace {

bool isBlank(char c) {
    const auto code = static_cast<unsigned char>(c);
    return code >= 1 && code <= 32;
}

// The reading rules written out a second time. With no closing quote the item is taken as its
// text with doubled quotes undone, less the last character.
std::vector<std::string> referenceItems(std::string_view line) {
    line = line.substr(0, line.find('\0'));
    std::vector<std::string> items;
    std::size_t i = 0;
    const auto skipBlanks = [&] {
        while (i < line.size() && isBlank(line[i]))
            ++i;
    };
    skipBlanks();
    while (i < line.size()) {
        std::string item;
        if (line[i] == '"') {
            bool closed = false;
            for (++i; i < line.size() && !closed; ++i) {
                if (line[i] != '"')
                    item += line[i];
                else if (i + 1 < line.size() && line[i + 1] == '"')
                    item += line[i++];
                else
                    closed = true;
            }
            if (!closed && !item.empty())
                item.pop_back();
        } else {
            while (i < line.size() && !isBlank(line[i]) && line[i] != ',')
                item += line[i++];
        }
        items.push_back(item.empty() ? " " : item);
        skipBlanks();
        if (i < line.size() && line[i] == ',') {
            ++i;
            skipBlanks();
        }
    }
    return items;
}

// What reading a written row gives: an empty cell comes back as a single space, except an
// empty last cell of a row of two or more, whose trailing comma gives no item.
std::vector<std::string> expectedReadBack(const std::vector<std::string>& cells) {
    std::vector<std::string> items = cells;
    if (items.size() >= 2 && items.back().empty())
        items.pop_back();
    for (auto& item : items)
        if (item.empty())
            item = " ";
    return items;
}

// Cells as the sheet holds them: any bytes but CR, LF (the cell editor is single-line) and NUL.
std::vector<std::string> consumeCells(FuzzedDataProvider& input) {
    std::vector<std::string> cells(input.ConsumeIntegralInRange<std::size_t>(0, 12));
    for (auto& cell : cells) {
        cell = input.ConsumeRandomLengthString(40);
        std::erase_if(cell, [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
    }
    return cells;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> items = vimtally::readCommaText(line);
    check(items == referenceItems(line), "readCommaText follows the reading rules");
    check(vimtally::readCommaText(vimtally::writeCommaText(items)) == items,
          "items read, written and read again stay the same");

    FuzzedDataProvider input(data, size);
    const std::vector<std::string> cells = consumeCells(input);
    check(vimtally::readCommaText(vimtally::writeCommaText(cells)) == expectedReadBack(cells),
          "a written row reads back with its empty cells as spaces");
    return 0;
}
