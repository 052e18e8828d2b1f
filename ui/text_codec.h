#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace vimtally {

// Cells and lines are held as bytes. For display they are decoded as UTF-8 when valid and
// byte for byte as Latin-1 otherwise; text the user types is stored as UTF-8.
QString displayText(std::string_view bytes);
std::string storedBytes(const QString& text);

} // namespace vimtally
