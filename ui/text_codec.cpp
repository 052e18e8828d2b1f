#include "ui/text_codec.h"

namespace vimtally {

DecodedBytes decodeBytes(std::string_view bytes) {
    DecodedBytes decoded{QString(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized),
                         encodingOf(bytes)};
    const std::size_t length =
        decodeBytesInto(bytes, decoded.encoding, reinterpret_cast<char16_t*>(decoded.text.data()));
    decoded.text.truncate(static_cast<qsizetype>(length));
    return decoded;
}

QString displayText(std::string_view bytes) {
    return decodeBytes(bytes).text;
}

std::string storedBytes(const QString& text) {
    return utf8Bytes(toUtf16(text));
}

std::string encodeTyped(const QString& text, bool preferLatin1) {
    return typedLineBytes(toUtf16(text), preferLatin1);
}

QString toQString(std::u16string_view text) {
    return QString(reinterpret_cast<const QChar*>(text.data()),
                   static_cast<qsizetype>(text.size()));
}

std::u16string toUtf16(QStringView text) {
    return std::u16string(text.utf16(), static_cast<std::size_t>(text.size()));
}

} // namespace vimtally
