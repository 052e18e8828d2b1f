#pragma once

#include <QColor>
#include <QString>
#include <optional>

namespace vimtally {

// What one help line shows once its "&" codes are read: the codes act on the whole line.
struct HelpLineStyle {
    QString text;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    std::optional<QColor> color;
    std::optional<int> pointSize;
};

// Reads the codes of one help line. A colour or size code whose number part is malformed is
// dropped like any other code and leaves the line's colour or size as it was.
HelpLineStyle parseHelpLine(const QString& line);

} // namespace vimtally
