#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace vimtally {

// Tells a listening screen reader a short message at once, whatever it is reading: the outcome of
// an action that moves no focus, such as a mark made or the new week score. Widgets and pages say
// what happened here; how a reader is told is installed with the accessibility interfaces, and
// without them (or while no reader listens) nothing is made or sent.
void announce(QWidget* widget, const QString& message);

using Announcer = std::function<void(QWidget* widget, const QString& message)>;
void setAnnouncer(Announcer announcer);

} // namespace vimtally
