#pragma once

#include <QString>

class QWidget;

namespace vimtally {

// Tells a listening reader a short message at once, whatever it is reading: the outcome of an
// action that moves no focus, such as the new week score after Calculate. It reads as a
// notification of the widget's window that comes into view; readers speak such a notification
// as it shows (Orca: "notification" and the message). Nothing is made or sent while no reader
// listens.
void announce(QWidget* widget, const QString& message);

} // namespace vimtally
