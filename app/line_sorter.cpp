#include "app/line_sorter.h"

#include "ui/text_codec.h"

#include <QLocale>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <unicode/ucol.h>

namespace vimtally {

namespace {

bool isBlank(const std::string& line) {
    return line.find_first_not_of(" \t") == std::string::npos;
}

// The sort keys of the user's locale, as QCollator makes them for a case-insensitive collator:
// the C locale compares the text's UTF-8 bytes, any other its ICU collation key (normalised,
// secondary strength, so letter case plays no part). Lines are case-folded first either way.
class CaseInsensitiveKeys {
public:
    explicit CaseInsensitiveKeys(const QLocale& locale) {
        if (locale.language() == QLocale::C)
            return;
        UErrorCode status = U_ZERO_ERROR;
        collator_.reset(ucol_open(locale.bcp47Name().toLatin1().constData(), &status));
        if (U_FAILURE(status)) {
            collator_.reset();
            return;
        }
        ucol_setAttribute(collator_.get(), UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
        ucol_setAttribute(collator_.get(), UCOL_STRENGTH, UCOL_SECONDARY, &status);
        ucol_setAttribute(collator_.get(), UCOL_NUMERIC_COLLATION, UCOL_OFF, &status);
        ucol_setAttribute(collator_.get(), UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, &status);
    }

    // Appends the key of a line to the arena; its bytes compare as the lines collate.
    void append(const std::string& line, std::string& arena) {
        // Most item names are ASCII, whose case folding is lowering A to Z and whose UTF-8 is
        // the text itself: no decoding or conversion is needed for them.
        const bool ascii = std::all_of(line.begin(), line.end(),
                                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        if (!collator_) {
            if (ascii) {
                const std::size_t start = arena.size();
                arena.resize(start + line.size());
                std::transform(line.begin(), line.end(), arena.begin() + start, [](char c) {
                    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
                });
                return;
            }
            const QByteArray utf8 = displayText(line).toCaseFolded().toUtf8();
            arena.append(utf8.constData(), static_cast<std::size_t>(utf8.size()));
            return;
        }
        text_.clear();
        if (ascii) {
            for (char c : line)
                text_.push_back((c >= 'A' && c <= 'Z') ? static_cast<UChar>(c - 'A' + 'a')
                                                       : static_cast<UChar>(c));
        } else {
            const QString folded = displayText(line).toCaseFolded();
            const auto* units = reinterpret_cast<const UChar*>(folded.constData());
            text_.assign(units, units + folded.size());
        }
        appendCollationKey(arena);
    }

private:
    void appendCollationKey(std::string& arena) {
        const auto length = static_cast<int32_t>(text_.size());
        int32_t needed = ucol_getSortKey(collator_.get(), text_.data(), length, key_.data(),
                                         static_cast<int32_t>(key_.size()));
        if (needed > static_cast<int32_t>(key_.size())) {
            key_.resize(static_cast<std::size_t>(needed));
            needed = ucol_getSortKey(collator_.get(), text_.data(), length, key_.data(), needed);
        }
        // The key's closing zero byte adds nothing to a comparison of lengths and bytes.
        arena.append(reinterpret_cast<const char*>(key_.data()),
                     static_cast<std::size_t>(std::max<int32_t>(needed - 1, 0)));
    }

    struct Closer {
        void operator()(UCollator* collator) const { ucol_close(collator); }
    };
    std::unique_ptr<UCollator, Closer> collator_;
    std::vector<UChar> text_;
    std::vector<uint8_t> key_ = std::vector<uint8_t>(256);
};

// A line to sort: the first sixteen bytes of its key as two numbers, which settle nearly every
// comparison without touching the keys, and its place in the list; small, since a long list
// has a million of them.
struct SortEntry {
    std::uint64_t prefix;
    std::uint64_t prefix2;
    std::uint32_t placeAndBlank; // the line's place, with the top bit set for a blank line

    static constexpr std::uint32_t blankBit = 0x8000'0000U;
    std::uint32_t place() const { return placeAndBlank & ~blankBit; }
    // Blank lines come before every other line.
    bool blank() const { return (placeAndBlank & blankBit) != 0; }
};

// Eight bytes of a key from `from` on, big-endian, padded with zeros (which no key holds).
std::uint64_t prefixOf(std::string_view key, std::size_t from = 0) {
    std::uint64_t prefix = 0;
    for (std::size_t i = from; i < from + 8; ++i)
        prefix = (prefix << 8) | (i < key.size() ? static_cast<unsigned char>(key[i]) : 0U);
    return prefix;
}

} // namespace

std::vector<std::string> sortItemLines(std::vector<std::string> lines) {
    CaseInsensitiveKeys collation{QLocale()};
    std::vector<SortEntry> entries;
    entries.reserve(lines.size());
    {
        // Every key, one after the other: key i spans keyStarts[i] to keyStarts[i + 1].
        std::string keys;
        std::size_t bytes = 0;
        for (const std::string& line : lines)
            bytes += line.size();
        keys.reserve(bytes + bytes / 4);
        std::vector<std::uint32_t> keyStarts;
        keyStarts.reserve(lines.size() + 1);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            keyStarts.push_back(static_cast<std::uint32_t>(keys.size()));
            collation.append(lines[i], keys);
            const std::string_view key(keys.data() + keyStarts.back(),
                                       keys.size() - keyStarts.back());
            entries.push_back(
                {prefixOf(key), prefixOf(key, 8),
                 static_cast<std::uint32_t>(i) | (isBlank(lines[i]) ? SortEntry::blankBit : 0U)});
        }
        keyStarts.push_back(static_cast<std::uint32_t>(keys.size()));

        // Blank lines first; then by key, then by place in the list: lines that compare equal
        // keep their order.
        const auto keyOf = [&](const SortEntry& entry) {
            const std::uint32_t start = keyStarts[entry.place()];
            return std::string_view(keys.data() + start, keyStarts[entry.place() + 1] - start);
        };
        std::sort(entries.begin(), entries.end(), [&](const SortEntry& a, const SortEntry& b) {
            if (a.blank() != b.blank())
                return a.blank();
            if (a.prefix != b.prefix)
                return a.prefix < b.prefix;
            if (a.prefix2 != b.prefix2)
                return a.prefix2 < b.prefix2;
            const int compared = keyOf(a).compare(keyOf(b));
            return compared != 0 ? compared < 0 : a.place() < b.place();
        });
    } // the keys are no longer needed

    // Gathered into a new list: each line is fetched from anywhere in the old one, and fetches
    // that do not wait for each other run far faster than following the order's cycles.
    std::vector<std::string> sorted;
    sorted.reserve(lines.size());
    for (const SortEntry& entry : entries)
        sorted.push_back(std::move(lines[entry.place()]));
    return sorted;
}

} // namespace vimtally
