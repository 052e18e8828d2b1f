#pragma once

#include <QColor>
#include <QFont>
#include <QString>

// The window's designed colours and fonts.
namespace vimtally::design {

inline const QColor black{0, 0, 0};
inline const QColor white{255, 255, 255};
inline const QColor yellow{255, 255, 0};
inline const QColor purple{128, 0, 128};
inline const QColor maroon{128, 0, 0};
inline const QColor fuchsia{255, 0, 255};
inline const QColor silver{192, 192, 192};

// Applied at start-up.
inline const QColor lightColour{219, 226, 166};
inline const QColor titleColour{207, 200, 124};

// Pixel sizes are character heights, as designed.
QFont font(const QString& face, int pixelHeight, bool bold = false, bool italic = false,
           bool underline = false);
QFont windowFont(); // "Arial Black" 16 px

} // namespace vimtally::design
