#pragma once

#include <QWidget>
#include <array>
#include <chrono>

class QScrollArea;
class QTabWidget;
class QTimer;

namespace vimtally {

class Clock;
class ConfigurePage;
class HelpPage;
class MainPage;
class SheetPage;
class StatusStrip;
class WeekFiles;
struct Week;

// The one window: the six pages over the week, and the status strip. Building it lays out the
// pages and runs the start-up, which reads the week's files; it must go before the week does.
// Its handlers apply the week's rules and tell the pages what to show.
class MainWindow : public QWidget {
    Q_OBJECT

public:
    MainWindow(Week& week, WeekFiles& files, const Clock& clock, QWidget* parent = nullptr);

    // The window's client size as designed (the page control above the status bar).
    static constexpr QSize clientSize{1169, 653};

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildPages();
    void connectHandlers();
    template <class Sender, class Signal, class Handler>
    void handle(Sender* sender, Signal signal, Handler handler);

    // Start-up.
    void startUp();
    void applyStartupColours();
    // Start-up findings that do not stop it, each in a box of its own.
    void showStartNotices();
    void showFirstTime();
    // On a screen too small for the window: the pages and the status strip at their designed size
    // in a scroll area filling the window.
    void scrollPages();
    void recentreMainPage();

    // Status bar and page captions.
    void showDateAndTime();
    void showDay(int dayNumber);
    void pageChanged();

    Week& week_;
    WeekFiles& files_;
    const Clock& clock_;
    std::chrono::local_seconds startTime_{};
    int shownDay_ = 0; // the day number the status bar names
    bool shownBefore_ = false;

    QTabWidget* pageControl_ = nullptr;
    MainPage* mainPage_ = nullptr;
    std::array<SheetPage*, 3> sheetPages_{}; // by category
    ConfigurePage* configurePage_ = nullptr;
    HelpPage* helpPage_ = nullptr;
    StatusStrip* statusStrip_ = nullptr;
    // Made only when the window does not fit its screen.
    QScrollArea* pageScroller_ = nullptr;
    QWidget* scrolledPages_ = nullptr;
    QTimer* clockTimer_ = nullptr;
};

} // namespace vimtally
