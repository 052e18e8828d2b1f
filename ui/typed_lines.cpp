/*
 * Splits an editor's text into lines and turns a typed line back into bytes, reusing those of a
 * loaded line with the same text. The index of loaded lines is built on the first call of bytes,
 * and each match uses one up, so the order of calls decides which duplicate is taken.
 */
#include "ui/typed_lines.h"

#include "ui/text_codec.h"

namespace vimtally {

QStringList splitTypedLines(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\n') && c != QLatin1Char('\r') && c != QChar::ParagraphSeparator &&
            c != QChar::LineSeparator)
            continue;
        lines.push_back(text.mid(start, i - start));
        // A CR LF pair is one break: "a\r\nb" gives "a" and "b", with no empty line between.
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    // Text ending in a break yields a final empty line, and empty text yields one empty line.
    lines.push_back(text.mid(start));
    return lines;
}

TypedLineEncoder::TypedLineEncoder(const std::vector<std::string>& loaded,
                                   const std::vector<bool>& kept)
    : loaded_(loaded), kept_(kept) {}

void TypedLineEncoder::indexLoadedLines() {
    unused_.emplace();
    int latin1 = 0;
    int utf8 = 0;
    for (std::size_t i = 0; i < loaded_.size(); ++i) {
        DecodedBytes decoded = decodeBytes(loaded_[i]);
        latin1 += decoded.encoding == ByteEncoding::Latin1;
        utf8 += decoded.encoding == ByteEncoding::Utf8;
        // Kept lines count towards the encoding but are not offered for reuse.
        if (!kept_[i])
            (*unused_)[decoded.text].push_back(i);
    }
    preferLatin1_ = latin1 > utf8;
}

std::string TypedLineEncoder::bytes(const QString& typedLine) {
    if (!unused_)
        indexLoadedLines();
    const auto match = unused_->find(typedLine);
    if (match != unused_->end() && !match->empty()) {
        const std::size_t line = match->front();
        match->pop_front();
        return loaded_[line];
    }
    return encodeTyped(typedLine, *preferLatin1_);
}

} // namespace vimtally
