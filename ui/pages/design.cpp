/*
 * Gives the pages their fonts by passing each request to designFont, which handles faces that are
 * not installed.
 */
#include "ui/pages/design.h"

#include "ui/pages/fonts.h"

namespace vimtally::design {

QFont font(const QString& face, int pixelHeight, bool bold, bool italic, bool underline) {
    return designFont(face, pixelHeight, bold, italic, underline);
}

QFont windowFont() {
    return font(QStringLiteral("Arial Black"), 16);
}

} // namespace vimtally::design
