#pragma once

#include "app/main_window.h"
#include "record/week.h"
#include "storage/week_files.h"

namespace vimtally {

class Clock;

// One run of the program over its data folder: the week, its files, and the window that shows
// the week. The window is built last, so it and every view in it go before the week they show.
// Building the session runs the window's start-up, which reads the files; the close writes them.
class WeekSession {
public:
    explicit WeekSession(const Clock& clock);
    // Saves the week unless that was done already.
    ~WeekSession();
    WeekSession(const WeekSession&) = delete;
    WeekSession& operator=(const WeekSession&) = delete;

    MainWindow& window() { return window_; }

    // The shut-down, run once: the files are written and the user is told what went wrong. Also
    // called before the window closes, when a signal or a lost display ends the program.
    void save();
    // Whether the shut-down wrote every file it was to write.
    bool savedWhole() const { return savedWhole_; }

private:
    const Clock& clock_;
    Week week_;
    WeekFiles files_{week_};
    bool saved_ = false;
    bool savedWhole_ = true;
    MainWindow window_;
};

} // namespace vimtally
