#pragma once

#include <QStringList>

namespace vimtally {

// The 92 lines of the scrolling help text, line 1 carrying its own style codes.
QStringList helpLines();

} // namespace vimtally
