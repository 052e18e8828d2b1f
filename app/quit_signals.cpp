#include "app/quit_signals.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QWidget>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace vimtally {

namespace {

int signalPipe[2] = {-1, -1};

// Only async-signal-safe work here: the event loop picks the byte up.
void onTerminationSignal(int signalNumber) {
    const char byte = static_cast<char>(signalNumber);
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}

} // namespace

void QuitOnSignals::installHandlers() {
    if (signalPipe[0] >= 0 ||
        ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, signalPipe) != 0)
        return;
    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signalNumber : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signalNumber, &action, nullptr);
}

QuitOnSignals::QuitOnSignals() {
    installHandlers();
    if (signalPipe[0] < 0)
        return;
    notifier_ = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &QuitOnSignals::onSignal);
}

void QuitOnSignals::onSignal() {
    char bytes[16];
    while (::read(signalPipe[0], bytes, sizeof bytes) > 0) {
    }
    // A message box still open (say, a start-up failure) would hold the close up.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isModal() && widget->isVisible())
            widget->close();
    // Closing before the window was ever shown would skip its show handler, and the sheets
    // would be written with the row counts their files gave rather than those a close writes.
    if (!window_) {
        pending_ = true;
        return;
    }
    closeWindow();
}

void QuitOnSignals::setWindow(QWidget* window) {
    window_ = window;
    if (pending_ && window_)
        QMetaObject::invokeMethod(this, &QuitOnSignals::closeWindow, Qt::QueuedConnection);
}

void QuitOnSignals::closeWindow() {
    if (window_)
        window_->close();
    QCoreApplication::quit();
}

} // namespace vimtally
