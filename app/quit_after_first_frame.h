#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace vimtally {

// For start-up benchmarks: quits once the window has painted its first frame and the events
// queued by then are handled. An exposed window is painted within one synchronous pass, so a
// quit posted when the window's own paint event arrives runs after the whole frame is done.
class QuitAfterFirstFrame : public QObject {
public:
    explicit QuitAfterFirstFrame(QWidget* window) : QObject(window) {
        window->installEventFilter(this);
    }

    // Set from the environment: VIMTALLY_EXIT_WHEN_IDLE=1.
    static bool requested() { return qEnvironmentVariableIntValue("VIMTALLY_EXIT_WHEN_IDLE") == 1; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return false;
    }
};

} // namespace vimtally
