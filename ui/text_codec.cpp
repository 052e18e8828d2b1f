/*
 * Converts between stored bytes, QString and UTF-16, passing text through the record's byte codec
 * or copying it unit for unit.
 */
#include "ui/text_codec.h"

#include "record/byte_text.h"

namespace vimtally {

QString displayText(std::string_view bytes) {
    // One unit per byte is enough: a Latin-1 byte gives one unit and a four-byte UTF-8 sequence
    // two. The unused tail is cut off below.
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    const std::size_t length =
        decodeBytesInto(bytes, encodingOf(bytes), reinterpret_cast<char16_t*>(text.data()));
    text.truncate(static_cast<qsizetype>(length));
    return text;
}

std::string storedBytes(const QString& text) {
    const QStringView units(text);
    return utf8Bytes(std::u16string_view(units.utf16(), static_cast<std::size_t>(units.size())));
}

QString toQString(std::u16string_view text) {
    return QString(reinterpret_cast<const QChar*>(text.data()),
                   static_cast<qsizetype>(text.size()));
}

std::u16string toUtf16(QStringView text) {
    return std::u16string(text.utf16(), static_cast<std::size_t>(text.size()));
}

} // namespace vimtally
