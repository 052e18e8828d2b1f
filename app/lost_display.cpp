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

// The platform's last words before it ends the program: the connection to the display is gone.
bool saysDisplayIsGone(const QString& message) {
    return message.contains(QLatin1String("connection broke")) ||
           message.contains(QLatin1String("Wayland connection experienced a fatal error"));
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
