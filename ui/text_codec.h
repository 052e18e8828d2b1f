#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace vimtally {

// Cells and lines are held as bytes. For display they are decoded as UTF-8 when valid and
// byte for byte as Latin-1 otherwise; text the user types is stored as UTF-8.
QString displayText(std::string_view bytes);
std::string storedBytes(const QString& text);

// How a byte string shows: which of the two decodings it took (ASCII reads the same either way).
enum class ByteEncoding { Ascii, Utf8, Latin1 };
struct DecodedBytes {
    QString text;
    ByteEncoding encoding;
};
DecodedBytes decodeBytes(std::string_view bytes);

// Bytes for a typed line. In Latin-1 when asked for, when every character fits and when the
// bytes show as the same text again (Latin-1 bytes that happen to be valid UTF-8, such as "Ã©",
// would not); in UTF-8 otherwise.
std::string encodeTyped(const QString& text, bool preferLatin1);

} // namespace vimtally
