#pragma once

#include <QString>

class QAccessibleInterface;
class QObject;

namespace vimtally {

// Our own widgets draw themselves, so Qt cannot tell what they show; these interfaces tell an
// assistive technology. Installed once, before any widget exists. Qt asks for an interface only
// when something reads the widget, so a program nobody reads this way does no extra work.
void installAccessibleInterfaces();

// The interface for one of our widgets, or null for any other object (Qt's own then answer).
QAccessibleInterface* accessibleInterfaceFor(const QString& className, QObject* object);

} // namespace vimtally
