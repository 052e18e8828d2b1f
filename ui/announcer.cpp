/*
 * Keeps one announcer for the whole program; until setAnnouncer() installs a callable one,
 * announce() does nothing.
 */
#include "ui/announcer.h"

namespace vimtally {

namespace {

Announcer& installedAnnouncer() {
    static Announcer announcer;
    return announcer;
}

} // namespace

void announce(QWidget* widget, const QString& message) {
    if (installedAnnouncer())
        installedAnnouncer()(widget, message);
}

void setAnnouncer(Announcer announcer) {
    installedAnnouncer() = std::move(announcer);
}

} // namespace vimtally
