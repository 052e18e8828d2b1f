#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace vimtally {

// Cells and lines are held as bytes. For display they are decoded as UTF-8 when valid and
// byte for byte as Latin-1 otherwise; text the user types is stored as UTF-8. The decoding is the
// record's own (record/byte_text.h), so the editors, the sheets and the weekly totals read alike.
QString displayText(std::string_view bytes);
std::string storedBytes(const QString& text);

// The list's text and Qt's, unit for unit. (QString::fromUtf16 would drop a leading byte order
// mark, and swap the bytes of a text that starts with U+FFFE.)
QString toQString(std::u16string_view text);
std::u16string toUtf16(QStringView text);

} // namespace vimtally
