#include "ui/text_codec.h"

#include <QStringDecoder>
#include <algorithm>

namespace vimtally {

DecodedBytes decodeBytes(std::string_view bytes) {
    const QByteArrayView view(bytes.data(), static_cast<qsizetype>(bytes.size()));
    const bool ascii = std::all_of(bytes.begin(), bytes.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii)
        return {QString::fromLatin1(view), ByteEncoding::Ascii};
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(view);
    if (!utf8.hasError())
        return {std::move(text), ByteEncoding::Utf8};
    return {QString::fromLatin1(view), ByteEncoding::Latin1};
}

QString displayText(std::string_view bytes) {
    return decodeBytes(bytes).text;
}

std::string storedBytes(const QString& text) {
    return text.toStdString();
}

std::string encodeTyped(const QString& text, bool preferLatin1) {
    const bool fits =
        std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= 0xFF; });
    if (preferLatin1 && fits) {
        const QByteArray latin1 = text.toLatin1();
        std::string bytes(latin1.constData(), static_cast<std::size_t>(latin1.size()));
        if (displayText(bytes) == text)
            return bytes;
    }
    return storedBytes(text);
}

} // namespace vimtally
