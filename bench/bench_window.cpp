/*
 * Builds the real window for the benchmarks and tells them when a change has reached the screen. A
 * built window writes its data files, opens a session over them and returns once the first paint
 * is seen; page changes then run until events settle. One instance can be shared and must be
 * closed before the application ends.
 */
#include "bench/bench_window.h"

#include "app/error_box.h"
#include "bench/data_set.h"

#include <QApplication>
#include <QDate>
#include <QEvent>
#include <QTime>

namespace vimtally::bench {

PaintWatch::PaintWatch() {
    qApp->installEventFilter(this);
}

PaintWatch::~PaintWatch() {
    qApp->removeEventFilter(this);
}

bool PaintWatch::paintedAfter(const QWidget& target, const std::function<void()>& action,
                              std::chrono::seconds limit) {
    // Set before the action runs, so a paint that happens inside the action counts too.
    target_ = &target;
    painted_ = false;
    action();
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!painted_ && std::chrono::steady_clock::now() < deadline)
        QCoreApplication::processEvents();
    target_ = nullptr;
    return painted_;
}

bool PaintWatch::eventFilter(QObject* watched, QEvent* event) {
    if (target_ && !painted_ && event->type() == QEvent::Paint && watched->isWidgetType()) {
        const auto* widget = static_cast<const QWidget*>(watched);
        painted_ = widget == target_ || target_->isAncestorOf(widget);
    }
    // Watching only: each event still goes on to its receiver.
    return false;
}

void settle() {
    QCoreApplication::processEvents();
    // The second round picks up events posted while the first was being handled.
    QCoreApplication::processEvents();
}

BuiltWindow::BuiltWindow(std::optional<std::size_t> healthListLines)
    : clock_(QDateTime(QDate(2026, 12, 20), QTime(16, 5, 7))) {
    if (healthListLines)
        writeFullDataSet(*healthListLines);
    else
        writeFullDataSet();
    // Installed before the session exists, so errors during its start-up are recorded too.
    setErrorBoxHandler([this](const std::string& text) { errors_.push_back(text); });
    session_ = std::make_unique<WeekSession>(clock_);
    PaintWatch watch;
    if (!watch.paintedAfter(window(), [this] { window().show(); }))
        throw std::runtime_error("the window was never painted");
}

BuiltWindow::~BuiltWindow() {
    // The session ends first, while its errors can still be recorded; the handler captures this
    // object and must not outlive it.
    session_.reset();
    setErrorBoxHandler({});
}

void BuiltWindow::showPage(int index) {
    QTabWidget* tabs = pages();
    if (tabs->currentIndex() == index)
        return;
    tabs->setCurrentIndex(index);
    settle();
}

namespace {

std::unique_ptr<BuiltWindow>& shared() {
    static std::unique_ptr<BuiltWindow> window;
    return window;
}

} // namespace

BuiltWindow& sharedWindow() {
    if (!shared())
        shared() = std::make_unique<BuiltWindow>();
    return *shared();
}

void closeSharedWindow() {
    shared().reset();
}

} // namespace vimtally::bench
