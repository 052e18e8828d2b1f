#include "app/lost_display.h"

#include "app/error_box.h"

#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <utility>

namespace vimtally {

namespace {

std::function<void()>& pendingSave() {
    static std::function<void()> save;
    return save;
}

QtMessageHandler previousHandler = nullptr;

// The platform may report the lost display on two threads at once, each about to end the program:
// the second waits here until the first has saved.
std::mutex saving;

void saveNow() {
    const std::lock_guard<std::mutex> one(saving);
    if (auto save = std::exchange(pendingSave(), nullptr)) {
        writeErrorsInsteadOfBoxes();
        save();
    }
}

// The platform's last words before it ends the program on the spot, the connection to the display
// gone. Qt 6's xcb platform says "The X11 connection broke (error 1). Did the X11 server die?" or
// "The X11 connection broke: <reason> (code 1)"; its Wayland platform "The Wayland connection
// broke. Did the Wayland compositor die?", or, for a protocol error and any other fatal one, "The
// Wayland connection experienced a fatal error: <reason>". The phrases are matched whatever the
// platform's name, so that a platform that words its name otherwise still saves the week.
bool saysDisplayIsGone(const QString& message) {
    return message.contains(QLatin1String("connection broke")) ||
           message.contains(QLatin1String("connection experienced a fatal error"));
}

void watchMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (previousHandler)
        previousHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
    if (saysDisplayIsGone(message))
        saveNow();
}

bool exitHookInstalled = false;

} // namespace

SaveOnLostDisplay::SaveOnLostDisplay(std::function<void()> save) {
    pendingSave() = std::move(save);
    previousHandler = qInstallMessageHandler(watchMessages);
    if (!std::exchange(exitHookInstalled, true))
        std::atexit(saveNow);
}

SaveOnLostDisplay::~SaveOnLostDisplay() {
    pendingSave() = nullptr;
    qInstallMessageHandler(previousHandler);
}

} // namespace vimtally
