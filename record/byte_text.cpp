/*
 * Converts between the bytes of cells and lines and the UTF-16 text shown for them. Decoding first
 * settles one encoding for the whole string, then fills a buffer either from decoded UTF-8 or with
 * one code unit per byte. The same routine serves as validity check and as converter, so the two
 * cannot disagree about what UTF-8 is. Encoding runs the other way, and a typed line's Latin-1
 * bytes are decoded again before they are accepted.
 */
#include "record/byte_text.h"

#include <algorithm>
#include <optional>

namespace vimtally {

namespace {

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

bool isAscii(std::string_view bytes) {
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

struct CodePoint {
    char32_t value;
    std::size_t length; // in bytes
};

// The code point whose UTF-8 starts at `at`, or nothing when the bytes there are not UTF-8: a byte
// that starts no sequence (a lone continuation byte, C0, C1, F5 to FF), a sequence cut short, an
// overlong form, an encoded surrogate or a code point beyond U+10FFFF. Noncharacters such as
// U+FFFF are text like any other.
std::optional<CodePoint> codePointAt(std::string_view bytes, std::size_t at) {
    // Needs `at` to be inside `bytes`; the lead byte is read without a check.
    const auto lead = static_cast<unsigned char>(bytes[at]);
    if (lead < 0x80)
        return CodePoint{lead, 1};
    if (lead < 0xC2 || lead > 0xF4)
        return std::nullopt;
    const std::size_t length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // `at` is below the size, so the subtraction cannot wrap, and every bytes[at + k] below is in
    // range.
    if (bytes.size() - at < length)
        return std::nullopt;
    // The shift leaves the lead byte's own bits: 0x1F for two bytes, 0x0F for three, 0x07 for
    // four. For E2 82 AC the value goes 0x2, 0x82, 0x20AC.
    char32_t value = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(bytes[at + k]);
        if (!isContinuation(next))
            return std::nullopt;
        value = (value << 6) | (next & 0x3F);
    }
    // The smallest value that needs this length: E0 80 80 decodes to 0 and is refused as overlong.
    // F4 90 80 80 gets past the lead byte test but gives 0x110000, so the upper bound is still
    // needed.
    const char32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    if (value < least || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF)
        return std::nullopt;
    return CodePoint{value, length};
}

// The UTF-16 of UTF-8 bytes, written to `out` unless it is null, or nothing when the bytes are not
// UTF-8.
std::optional<std::size_t> utf8ToUtf16(std::string_view bytes, char16_t* out) {
    std::size_t written = 0;
    for (std::size_t at = 0; at < bytes.size();) {
        const std::optional<CodePoint> code = codePointAt(bytes, at);
        if (!code)
            return std::nullopt;
        at += code->length;
        if (code->value < 0x10000) {
            if (out)
                out[written] = static_cast<char16_t>(code->value);
            ++written;
            continue;
        }
        // Above U+FFFF the text takes a surrogate pair: U+1F600 less 0x10000 is 0xF600, which
        // gives D83D and DE00.
        if (out) {
            out[written] = static_cast<char16_t>(0xD800 + ((code->value - 0x10000) >> 10));
            out[written + 1] = static_cast<char16_t>(0xDC00 + ((code->value - 0x10000) & 0x3FF));
        }
        // Counted with or without `out`, so a call with null measures the text.
        written += 2;
    }
    return written;
}

std::string_view withoutByteOrderMark(std::string_view bytes) {
    return bytes.substr(0, byteOrderMark.size()) == byteOrderMark
               ? bytes.substr(byteOrderMark.size())
               : bytes;
}

bool isHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

} // namespace

ByteEncoding encodingOf(std::string_view bytes) {
    if (isAscii(bytes))
        return ByteEncoding::Ascii;
    // The mark is dropped only for UTF-8. When the bytes after it are not UTF-8, the whole string
    // is Latin-1 and the mark shows as three characters.
    return utf8ToUtf16(withoutByteOrderMark(bytes), nullptr) ? ByteEncoding::Utf8
                                                             : ByteEncoding::Latin1;
}

std::size_t decodeBytesInto(std::string_view bytes, ByteEncoding encoding, char16_t* out) {
    if (encoding == ByteEncoding::Utf8)
        return utf8ToUtf16(withoutByteOrderMark(bytes), out).value_or(0);
    // Going through unsigned char keeps E9 as U+00E9; a signed char would be sign-extended to
    // U+FFE9.
    std::transform(bytes.begin(), bytes.end(), out,
                   [](char c) { return static_cast<char16_t>(static_cast<unsigned char>(c)); });
    return bytes.size();
}

DecodedText decodedText(std::string_view bytes) {
    // One unit per byte is always room enough: sequences of one to three bytes give one unit and
    // those of four give two. The resize then trims what was not used.
    DecodedText decoded{std::u16string(bytes.size(), u'\0'), encodingOf(bytes)};
    decoded.text.resize(decodeBytesInto(bytes, decoded.encoding, decoded.text.data()));
    return decoded;
}

std::u16string textOfBytes(std::string_view bytes) {
    return decodedText(bytes).text;
}

std::string utf8Bytes(std::u16string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t code = text[i];
        if (isHighSurrogate(text[i]) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            // Undoes the pair split: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The extra
            // step of `i` passes over the low half.
            code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (isHighSurrogate(text[i]) || isLowSurrogate(text[i])) {
            bytes.push_back('?');
            continue;
        }
        if (code < 0x80) {
            bytes.push_back(static_cast<char>(code));
        } else if (code < 0x800) {
            bytes.push_back(static_cast<char>(0xC0 | (code >> 6)));
            bytes.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else if (code < 0x10000) {
            bytes.push_back(static_cast<char>(0xE0 | (code >> 12)));
            bytes.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            bytes.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else {
            bytes.push_back(static_cast<char>(0xF0 | (code >> 18)));
            bytes.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
            bytes.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            bytes.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        }
    }
    return bytes;
}

std::string typedLineBytes(std::u16string_view text, bool preferLatin1) {
    const bool fits = std::all_of(text.begin(), text.end(), [](char16_t c) { return c <= 0xFF; });
    if (preferLatin1 && fits) {
        std::string latin1(text.size(), '\0');
        std::transform(text.begin(), text.end(), latin1.begin(),
                       [](char16_t c) { return static_cast<char>(c); });
        // A lone "é" becomes E9, which is cut short as UTF-8 and so reads back as Latin-1. Text
        // whose bytes would be EF BB BF reads back empty, as a byte order mark, and goes to UTF-8
        // instead.
        if (textOfBytes(latin1) == text)
            return latin1;
    }
    return utf8Bytes(text);
}

} // namespace vimtally
