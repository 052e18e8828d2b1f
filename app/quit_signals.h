#pragma once

#include <QObject>

class QSocketNotifier;
class QWidget;

namespace vimtally {

// A session that ends (SIGTERM, SIGHUP) or Ctrl+C in a terminal (SIGINT) closes the window in
// order instead of killing the program, so the shut-down writes every file as a normal close.
class QuitOnSignals : public QObject {
    Q_OBJECT

public:
    // Call first thing in main(), so a signal that comes while the application starts waits
    // for the event loop instead of killing the program.
    static void installHandlers();

    QuitOnSignals();

    void setWindow(QWidget* window) { window_ = window; }
    bool requested() const { return requested_; }

private:
    void onSignal();

    QSocketNotifier* notifier_ = nullptr;
    QWidget* window_ = nullptr;
    bool requested_ = false;
};

} // namespace vimtally
