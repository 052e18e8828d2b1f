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
    for (const auto& item : items) {
        check(!item.empty(), "an empty item is read as a single space");
        check(item.find('\0') == std::string::npos, "no item holds a NUL");
    }
    check(vimtally::readCommaText(vimtally::writeCommaText(items)) == items,
          "items read, written and read again stay the same");

    FuzzedDataProvider input(data, size);
    const std::vector<std::string> cells = consumeCells(input);
    check(vimtally::readCommaText(vimtally::writeCommaText(cells)) == expectedReadBack(cells),
          "a written row reads back with its empty cells as spaces");
    return 0;
}
