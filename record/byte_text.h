#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vimtally {

// Cells and lines are held as bytes and shown as text: decoded as UTF-8 when the bytes are valid
// UTF-8 and byte for byte as Latin-1 otherwise. Text is in UTF-16 code units, as the widgets hold
// it. These give exactly what Qt's own UTF-8 decoder and encoder give, so that every view and
// every file decodes alike.

// Which of the two decodings bytes take (ASCII reads the same either way). A UTF-8 byte order
// mark that starts the bytes is dropped from the text, as any UTF-8 decoder drops it.
enum class ByteEncoding { Ascii, Utf8, Latin1 };
ByteEncoding encodingOf(std::string_view bytes);

// Writes the text `bytes` show, decoded as `encoding` says (encodingOf(bytes)), to `out`, which
// has room for bytes.size() code units; gives the number written.
std::size_t decodeBytesInto(std::string_view bytes, ByteEncoding encoding, char16_t* out);

struct DecodedText {
    std::u16string text;
    ByteEncoding encoding;
};
DecodedText decodedText(std::string_view bytes);
std::u16string textOfBytes(std::string_view bytes);

// The UTF-8 bytes of a text; a surrogate that is not half of a pair becomes '?'.
std::string utf8Bytes(std::u16string_view text);

// Bytes for a typed line. In Latin-1 when asked for, when every character fits and when the
// bytes show as the same text again (Latin-1 bytes that happen to be valid UTF-8, such as "Ã©",
// would not); in UTF-8 otherwise.
std::string typedLineBytes(std::u16string_view text, bool preferLatin1);

} // namespace vimtally
