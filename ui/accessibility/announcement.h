#pragma once

#include <QString>

class QWidget;

namespace vimtally {

// How ui/announcer.h tells a listening reader: the message reads as a notification of the
// widget's window that comes into view; readers speak such a notification as it shows (Orca:
// "notification" and the message). Nothing is made or sent while no reader listens. Installed with
// the accessibility interfaces.
void announceAsNotification(QWidget* widget, const QString& message);

} // namespace vimtally
