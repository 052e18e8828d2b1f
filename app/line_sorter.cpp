#include "app/line_sorter.h"

#include "ui/text_codec.h"

#include <QCollator>
#include <algorithm>
#include <numeric>

namespace vimtally {

namespace {

bool isBlank(const std::string& line) {
    return line.find_first_not_of(" \t") == std::string::npos;
}

} // namespace

std::vector<std::string> sortItemLines(std::vector<std::string> lines) {
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);

    // Sort keys are computed once per line, so a long list sorts in n log n key comparisons.
    std::vector<QCollatorSortKey> keys;
    std::vector<bool> blank;
    keys.reserve(lines.size());
    blank.reserve(lines.size());
    for (const std::string& line : lines) {
        // Folded first: the C locale's collation would otherwise tell "a" from "A".
        keys.push_back(collator.sortKey(displayText(line).toCaseFolded()));
        blank.push_back(isBlank(line));
    }

    std::vector<std::size_t> order(lines.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (blank[a] != blank[b])
            return bool(blank[a]);
        return keys[a].compare(keys[b]) < 0;
    });

    std::vector<std::string> sorted;
    sorted.reserve(lines.size());
    for (std::size_t i : order)
        sorted.push_back(std::move(lines[i]));
    return sorted;
}

} // namespace vimtally
