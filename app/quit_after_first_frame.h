#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace vimtally {

// For start-up benchmarks: quits once the window has painted its first frame and the events
// queued by then are handled. An exposed window is painted within one synchronous pass, so a
// quit posted when the first of its widgets gets its paint event runs after the whole frame.
class QuitAfterFirstFrame : public QObject {
public:
    explicit QuitAfterFirstFrame(QWidget* window) : QObject(window), m_window(window) {
        qApp->installEventFilter(this);
    }

    // Set from the environment: VIMTALLY_EXIT_WHEN_IDLE=1.
    static bool requested() { return qEnvironmentVariableIntValue("VIMTALLY_EXIT_WHEN_IDLE") == 1; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == m_window) {
            qApp->removeEventFilter(this);
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return false;
    }

private:
    QWidget* m_window;
};

} // namespace vimtally
