/*
 * Splits typed text into lines and turns each line back into bytes, reusing the bytes of a loaded
 * line that shows the same text. The first call to bytes() builds the index, and each match uses
 * up one loaded line, so calls must follow list order.
 */
#include "record/typed_lines.h"

#include "record/byte_text.h"

namespace vimtally {

std::vector<std::u16string> splitTypedLines(std::u16string_view text) {
    std::vector<std::u16string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c != u'\n' && c != u'\r' && c != u'\u2029' && c != u'\u2028')
            continue;
        lines.emplace_back(text.substr(start, i - start));
        // A "\r\n" pair is one break: "a\r\nb" gives "a" and "b", with no empty line between.
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    lines.emplace_back(text.substr(start));
    return lines;
}

TypedLineEncoder::TypedLineEncoder(const std::vector<std::string>& loaded,
                                   const std::vector<bool>& kept)
    : loaded_(loaded), kept_(kept) {}

void TypedLineEncoder::indexLoadedLines() {
    unused_.emplace();
    std::size_t latin1 = 0;
    std::size_t utf8 = 0;
    for (std::size_t i = 0; i < loaded_.size(); ++i) {
        // Lines kept in the list only count towards the list's encoding: no need to decode them.
        const ByteEncoding encoding = encodingOf(loaded_[i]);
        latin1 += encoding == ByteEncoding::Latin1 ? 1 : 0;
        utf8 += encoding == ByteEncoding::Utf8 ? 1 : 0;
        if (!kept_[i]) {
            // Decoding yields at most one UTF-16 unit per byte, so this size is enough; the
            // returned length then trims it.
            std::u16string text(loaded_[i].size(), u'\0');
            text.resize(decodeBytesInto(loaded_[i], encoding, text.data()));
            (*unused_)[std::move(text)].push_back(i);
        }
    }
    // A tie, such as a list of plain ASCII, goes to UTF-8.
    preferLatin1_ = latin1 > utf8;
}

std::string TypedLineEncoder::bytes(const std::u16string& typedLine) {
    if (!unused_)
        indexLoadedLines();
    const auto match = unused_->find(typedLine);
    // A text whose loaded lines are all used up keeps its entry with an empty queue, so finding it
    // is not enough.
    if (match != unused_->end() && !match->second.empty()) {
        const std::size_t line = match->second.front();
        match->second.pop_front();
        return loaded_[line];
    }
    return typedLineBytes(typedLine, preferLatin1_);
}

} // namespace vimtally
