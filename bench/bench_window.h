#pragma once

#include "app/clock.h"
#include "app/main_window.h"
#include "app/week_session.h"
#include "bench/data_folder.h"

#include <QObject>
#include <QTabWidget>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vimtally::bench {

// A control of the window by its design name, which every control carries as its object name.
template <class Control> Control* control(const QObject& window, const char* designName) {
    auto* found = window.findChild<Control*>(QLatin1String(designName));
    if (!found)
        throw std::runtime_error(std::string("the window has no control named ") + designName);
    return found;
}

// Notes the paint events of the whole application, to tell when the frame that shows a change
// has been painted: a frame is painted in one pass, so once a widget inside the target has had
// its paint event, the pass that painted it completes before event handling returns.
class PaintWatch : public QObject {
public:
    PaintWatch();
    ~PaintWatch() override;

    // Runs the action, then handles events until the target or a widget inside it is painted.
    // False when nothing there was painted within the limit.
    bool paintedAfter(const QWidget& target, const std::function<void()>& action,
                      std::chrono::seconds limit = std::chrono::seconds(120));

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const QWidget* target_ = nullptr;
    bool painted_ = false;
};

// Handles what an action left to do, its repaint included, so that the next timed step starts
// with nothing pending.
void settle();

// The real window over the full data set in a fresh data folder, built as the program builds it
// (a session: the week, its files and the window), shown, and painted once. Error boxes are
// recorded instead of shown. The window is built on a Sunday, the day Calculate is meant for.
class BuiltWindow {
public:
    // With healthListLines, the Healthy Food list has that many generated lines.
    explicit BuiltWindow(std::optional<std::size_t> healthListLines = std::nullopt);
    ~BuiltWindow();
    BuiltWindow(const BuiltWindow&) = delete;
    BuiltWindow& operator=(const BuiltWindow&) = delete;

    MainWindow& window() { return session_->window(); }
    QTabWidget* pages() { return control<QTabWidget>(window(), "Tabber"); }
    // Shows a page and waits until it is painted, unless it is the current page already.
    void showPage(int index);
    // The text of the first error box shown, empty when none was.
    std::string firstError() const { return errors_.empty() ? std::string() : errors_.front(); }

private:
    DataFolder folder_;
    FixedClock clock_;
    std::vector<std::string> errors_;
    std::unique_ptr<WeekSession> session_;
};

// One built window shared by the benchmarks that leave it as they found it, built on first use.
BuiltWindow& sharedWindow();
// Closes the shared window (the session's shut-down writes the files) while the application still
// exists.
void closeSharedWindow();

} // namespace vimtally::bench
