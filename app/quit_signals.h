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

    // A signal that came while start-up was still running closes the window as soon as the
    // event loop runs, after the window has been shown as after any start-up.
    void setWindow(QWidget* window);

private:
    void onSignal();
    void closeWindow();

    QSocketNotifier* notifier_ = nullptr;
    QWidget* window_ = nullptr;
    bool pending_ = false;
};

} // namespace vimtally
