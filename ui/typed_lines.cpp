#include "ui/typed_lines.h"

#include "ui/text_codec.h"

#include <QHash>
#include <deque>

namespace vimtally {

namespace {

bool isLineBreak(QChar c) {
    return c == QLatin1Char('\n') || c == QChar::ParagraphSeparator || c == QChar::LineSeparator;
}

QStringList splitDocument(const QString& text) {
    QStringList lines;
    QString line;
    for (const QChar c : text) {
        if (isLineBreak(c)) {
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    lines.push_back(line);
    return lines;
}

} // namespace

TextLines typedLineBytes(const TextLines& loaded, const QString& documentText) {
    TextLines typed;
    if (documentText.isEmpty())
        return typed;
    QStringList lines = splitDocument(documentText);
    typed.endsWithBreak = isLineBreak(documentText.back());
    if (typed.endsWithBreak)
        lines.removeLast();

    // The loaded lines by the text they show, each text's lines in file order.
    QHash<QString, std::deque<std::size_t>> unused;
    int latin1 = 0;
    int utf8 = 0;
    for (std::size_t i = 0; i < loaded.lines.size(); ++i) {
        DecodedBytes decoded = decodeBytes(loaded.lines[i]);
        latin1 += decoded.encoding == ByteEncoding::Latin1;
        utf8 += decoded.encoding == ByteEncoding::Utf8;
        unused[decoded.text].push_back(i);
    }
    const bool preferLatin1 = latin1 > utf8;

    typed.lines.reserve(static_cast<std::size_t>(lines.size()));
    for (const QString& line : lines) {
        const auto match = unused.find(line);
        if (match != unused.end() && !match->empty()) {
            typed.lines.push_back(loaded.lines[match->front()]);
            match->pop_front();
        } else {
            typed.lines.push_back(encodeTyped(line, preferLatin1));
        }
    }
    return typed;
}

} // namespace vimtally
