#pragma once

#include <QFont>
#include <QString>

namespace vimtally {

// Maps the designed faces that Linux lacks ("Arial Black", "Tahoma", "Courier New") to the
// closest installed families. Faces that are installed are left alone. Call once, after the
// application object exists.
void installFontSubstitutes();

// The designed font: pixelHeight is the character height. A face that is not installed is
// asked for by its stand-in's name. "Arial Black" is always asked for in the black weight, so
// that a plain stand-in still renders black.
QFont designFont(const QString& face, int pixelHeight, bool bold = false, bool italic = false,
                 bool underline = false);

} // namespace vimtally
